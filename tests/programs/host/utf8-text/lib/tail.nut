// é
print("tail → done\n");
