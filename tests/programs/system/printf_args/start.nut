// printf takes up to ten arguments after the format.
printf("%d-%d\n", 1, 2);
try {
	printf("%d", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11);
} catch (e) {
	print("caught=" + e + "\n");
}
exit(0);
