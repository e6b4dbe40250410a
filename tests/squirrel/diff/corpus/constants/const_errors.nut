// exit: 255
// Assigning to a constant is a compile error.
const LIMIT = 5;
LIMIT = 6;
