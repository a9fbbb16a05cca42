# The Debian sources of the machine's apt, for building a minimal Debian of
# another release; sourced.
#   debian_sources RELEASE   "URI SUITE", one a line, for the release and its
#                            -updates and -security suites, from the mirrors
#                            the machine uses for its own release
#   debian_mirror RELEASE    the URI of the release itself; $MIRROR when set

# "URI SUITE" for each suite of the machine's apt, from sources.list and
# sources.list.d, one-line and deb822 entries alike.
apt_sources() {
    local file files=()
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
        /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] && files+=("$file")
    done
    [ ${#files[@]} -gt 0 ] || return 0
    awk '
        function flush(   u, s, n, m, uri, suite) {
            if (types ~ /(^| )deb( |$)/ && enabled != "no") {
                n = split(uris, uri, " "); m = split(suites, suite, " ")
                for (u = 1; u <= n; u++) for (s = 1; s <= m; s++) print uri[u], suite[s]
            }
            types = uris = suites = enabled = ""
        }
        FNR == 1 { flush() }
        FILENAME ~ /\.sources$/ {
            if (/^[[:space:]]*$/) { flush(); next }
            if (/^#/) next
            field = tolower($1); sub(/:$/, "", field); $1 = ""; sub(/^ +/, "")
            if (field == "types") types = $0
            else if (field == "uris") uris = $0
            else if (field == "suites") suites = $0
            else if (field == "enabled") enabled = tolower($0)
            next
        }
        $1 == "deb" {
            sub(/#.*/, ""); sub(/^deb[[:space:]]+/, ""); sub(/^\[[^]]*\][[:space:]]*/, "")
            print $1, $2
        }
        END { flush() }' "${files[@]}"
}

# The machine's own release, its updates and security fixes, each mirror
# taken for the same of RELEASE.
debian_sources() {
    local own
    own=$(. /etc/os-release && echo "$VERSION_CODENAME")
    apt_sources | awk -v own="$own" -v release="$1" '
        $2 == own || $2 == own "-updates" || $2 == own "-security" {
            sub("^" own, release, $2); print $1, $2
        }' | sort -u
}

debian_mirror() {
    [ -z "${MIRROR:-}" ] || { echo "$MIRROR"; return; }
    debian_sources "$1" | awk -v release="$1" '$2 == release { print $1; exit }'
}
