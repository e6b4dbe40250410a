// const and enum: values, use in expressions and switch, const strings and floats, getconsttable.
const ANSWER = 42;
const NAME = "squirrel";
const RATIO = 0.5;
enum Color { Red, Green = 10, Blue }
enum Mixed { A = "a", B = 1.5, C = -3 }
print(ANSWER + " " + NAME + " " + RATIO + "\n");
print(Color.Red + " " + Color.Green + " " + Color.Blue + "\n");
print(Mixed.A + " " + Mixed.B + " " + Mixed.C + "\n");
switch (11) { case Color.Blue: print("blue\n"); break; default: print("other\n"); }
print(("ANSWER" in getconsttable()) + " " + getconsttable().ANSWER + "\n");
print(typeof getconsttable().Color + " " + getconsttable().Color.Blue + "\n");
function usesConst() { return ANSWER * 2; }
print(usesConst() + "\n");
