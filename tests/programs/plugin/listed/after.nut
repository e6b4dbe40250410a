recorder("included");
