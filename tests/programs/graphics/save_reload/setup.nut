title <- "save_reload";
width <- 64;
height <- 48;
