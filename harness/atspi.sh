# The program as a screen reader meets it, over AT-SPI, on the session bus's
# accessibility bus. Sourced, after shell.sh.
#   find_application     once the program is on the bus: sets $peer, its name there
#   call PEER PATH METHOD ARGUMENT...
#   paths                the object paths in a reply on stdin, one a line
#   name PATH, role PATH of an object of the program
#   find_controls        sets $form to the window's path, control[NAME] to each control's

a11y=$(timeout 5 gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.a11y.Bus.GetAddress | cut -d "'" -f 2)
call() { timeout 5 gdbus call --address "$a11y" --dest "$1" --object-path "$2" --method "$3" "${@:4}"; }
paths() { grep -o "'/org/a11y/atspi/accessible/[^']*'" | tr -d "'"; }
name() {
    call "$peer" "$1" org.freedesktop.DBus.Properties.Get org.a11y.atspi.Accessible Name |
        sed -E "s/^\(<'(.*)'>,\)$/\1/"
}
role() { call "$peer" "$1" org.a11y.atspi.Accessible.GetRoleName | cut -d "'" -f 2; }
find_application() {
    local entry
    while read -r entry; do
        peer=${entry%% *}
        [ "$(name /org/a11y/atspi/accessible/root)" = abstandsmessung ] && return 0
    done < <(call org.a11y.atspi.Registry /org/a11y/atspi/accessible/root \
        org.a11y.atspi.Accessible.GetChildren | grep -o "(':[0-9.]*', [a-z ]*'/[^']*')" |
        sed -E "s/^\('([^']*)'.*/\1 /")
    return 1
}

declare -gA control
find_controls() {
    form=$(call "$peer" /org/a11y/atspi/accessible/root org.a11y.atspi.Accessible.GetChildren |
        paths | head -n 1)
    local path
    for path in $(call "$peer" "$form" org.a11y.atspi.Accessible.GetChildren | paths); do
        control[$(name "$path")]=$path
    done
}
