title <- "video_archive";
width <- 64;
height <- 48;
