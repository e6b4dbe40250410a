title <- "textured_quad";
width <- 64;
height <- 64;
