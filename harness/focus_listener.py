#!/usr/bin/python3
"""An accessibility client that listens for focus changes over AT-SPI, as
screen readers, magnifiers and on-screen keyboards do, and does nothing else.
Says "listening" on stdout once it is registered; runs until it is ended."""
import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

listener = Atspi.EventListener.new(lambda event: None)
listener.register("object:state-changed:focused")
print("listening", flush=True)
Atspi.event_main()
