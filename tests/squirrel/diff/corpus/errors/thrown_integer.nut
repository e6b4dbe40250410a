// exit: 255
// A thrown integer reaching the top, from a method of a class.
class K { function go(v) { local twice = v * 2; throw twice; } }
K().go(21);
