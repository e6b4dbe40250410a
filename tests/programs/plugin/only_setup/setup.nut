plugins = ["onlysetup"];
