// exit takes integers only: anything else is an error that ends the run.
halt();
exit(1.5);
print("not reached\n");
