::greeting <- "hi from " + include("name.nut");
