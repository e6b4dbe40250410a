plugins = ["recorder"];
scripts = ["after.nut"];
