scripts <- ["hook.nut"];
