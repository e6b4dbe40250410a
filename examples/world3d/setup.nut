title <- "World3d";
width <- 320;
height <- 240;
