// quit asks the window to close; without a dialog the request counts as confirmed. The script
// runs on until its next halt() and is not resumed again.
quit();
print("after quit\n");
halt();
print("resumed\n");
exit(5);
