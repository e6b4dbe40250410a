debug = true; // line events for the debug hook
plugins = ["layout"];
