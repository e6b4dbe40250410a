// The setup's scripts are included before start.nut, and find their neighbours.
print(::greeting + "\n");
exit(0);
