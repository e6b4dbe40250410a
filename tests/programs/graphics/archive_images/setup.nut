title <- "archive_images";
width <- 64;
height <- 48;
