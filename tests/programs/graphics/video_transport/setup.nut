title <- "video_transport";
width <- 64;
height <- 48;
