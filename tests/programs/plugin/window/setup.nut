title = "Plugin window";
plugins = ["window"];
