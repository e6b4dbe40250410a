// The grammar walk behind generateProgram: each choice reads one byte of the input (zero when it
// runs out, which picks the simplest form), so libFuzzer's mutations map to small program edits.
#include "ProgramGenerator.h"

#include <string>
#include <vector>

namespace QvSquirrelFuzz {
namespace {

// Walks the grammar in a single pass, appending text to out_ as it goes. budget_, names_ and the
// scope and definition lists are shared by every recursive call, and each choice takes the next
// input byte.
class Generator {
 public:
  // Only the pointer to the bytes is kept, so they must stay valid while program() runs. The
  // options are copied into options_.
  Generator(const uint8_t* data, size_t size, const GeneratorOptions& options)
      : data_(data), size_(size), options_(options) {}

  // The helper functions are written first because generated statements call __spend, __try, __num
  // and __cap, and in the other mode __seq and __iter. pos_, budget_ and scopes_ are never reset,
  // so a second call would go on from where the first stopped.
  std::string program() {
    // With the default fuel of 20000, the 20001st call to __spend throws "out of fuel". That ends
    // any loop or call chain that would otherwise run on.
    out_ = "::__fuel <- " + std::to_string(options_.fuel) + ";\n";
    out_ += "function __spend() { if (--::__fuel < 0) throw \"out of fuel\"; }\n";
    out_ += "function __try(f) { try { return f(); } catch (e) { return \"error \" + e; } }\n";
    out_ += "function __num(x) { return typeof x == \"integer\" || typeof x == \"float\" ? x : 3; }\n";
    out_ += "function __cap(x) { return typeof x == \"string\" && x.len() > 200 ? x.slice(0, 200) : x; }\n";
    // An object joined to a string brings its address along ("(table : 0x...)"), which differs
    // between runs: programs for both machines read no characters of such a string.
    // The packaged blob cannot be iterated ("_nexti returned an invalid idx").
    if (!options_.allowKnownDifferences) {
      out_ += "function __seq(x) { return typeof x == \"string\" && x.find(\"0x\") != null ? \"0x\" : x; }\n";
      out_ += "function __iter(x) { return typeof x == \"blob\" ? [] : __seq(x); }\n";
    }
    // This is the top-level scope; locals declared outside any block land here, where variable()
    // can find them.
    scopes_.push_back({});
    // pick(60) gives 0..59, so between 1 and 60 statements are written. The loop also stops early
    // once budget_ reaches zero.
    int count = 1 + pick(options_.maxStatements);
    for (int i = 0; i < count && budget_ > 0; ++i) statement(0);
    return out_;
  }

 private:
  // Past the end of the input every byte reads as 0, so each pick returns 0. With empty input the
  // whole program is the prelude plus "local v0 = __cap(0);": the statement takes case 0, guarded
  // skips __try, and every expression level returns the literal "0".
  int byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  // A choice among one or fewer options consumes no byte.
  int pick(int n) { return n <= 1 ? 0 : byte() % n; }

  // One counter serves every prefix, so names never repeat, e.g. v0, i1, v2.
  std::string fresh(const char* prefix) { return prefix + std::to_string(names_++); }

  // A readable variable of the current function, or a literal when there is none.
  std::string variable() {
    // Collects the names of every open scope, outermost first, including names from enclosing
    // blocks and the top level.
    std::vector<std::string> visible;
    for (auto& scope : scopes_)
      for (auto& v : scope) visible.push_back(v);
    // When no names are visible, a literal comes back instead, so callers cannot assume the result
    // is a name.
    if (visible.empty()) return literal();
    return visible[size_t(pick(int(visible.size())))];
  }

  std::string literal() {
    static const char* const pool[] = {
        "0", "1", "-1", "2", "7", "255", "9223372036854775807", "(-9223372036854775807 - 1)",
        "0x7f", "'a'", "0.0", "1.5", "-2.25", "1e10", "3.4e38", "0.1", "\"\"", "\"str\"",
        "\"a,b,c\"", "null", "true", "false", "[]", "[1, 2, 3]", "{}", "{ a = 1, b = \"x\" }",
        "@\"verb\"\"atim\"", "\"esc\\t\\n\\\\\""};
    return pool[pick(int(sizeof pool / sizeof pool[0]))];
  }

  // Each call spends one unit of budget_. The left operand `a` is built before the case is chosen,
  // so cases 0 to 3 still consume its bytes and budget even though they discard it.
  std::string expression(int depth) {
    --budget_;
    // At the depth limit or with no budget left, only a leaf is produced, which bounds the
    // recursion.
    if (depth >= options_.maxDepth || budget_ <= 0) return pick(2) ? literal() : variable();
    std::string a = expression(depth + 1);
    switch (pick(22)) {
      case 0: case 1: return literal();
      case 2: case 3: return variable();
      case 4: {
        static const char* const ops[] = {"+", "-", "*", "&", "|", "^", "<<", ">>", ">>>", "==",
                                          "!=", "<", "<=", ">", ">=", "<=>", "&&", "||", "in"};
        return "(" + a + " " + ops[pick(19)] + " " + expression(depth + 1) + ")";
      }
      case 5:
        if (options_.allowKnownDifferences)
          return "(" + a + (pick(2) ? " / " : " % ") + expression(depth + 1) + ")";
        // The packaged machine leaves the left operand of % when it is not a number.
        return "(__num(" + a + ")" + (pick(2) ? " / " : " % ") + std::to_string(2 + pick(7)) + ")";
      case 6: {
        static const char* const ops[] = {"-", "!", "~", "typeof "};
        return "(" + std::string(ops[pick(4)]) + " " + a + ")";  // "- -1", never "--1"
      }
      case 7: return "(" + a + " ? " + expression(depth + 1) + " : " + expression(depth + 1) + ")";
      case 8: return "[" + a + ", " + expression(depth + 1) + "]";
      case 9: return "{ k" + std::to_string(pick(4)) + " = " + a + " }";
      // Indexes the sequence; in the replay mode __seq turns a string containing "0x" into just
      // "0x" first.
      case 10: return "(" + sequence(a) + ")[" + expression(depth + 1) + "]";
      case 11: {
        static const char* const methods[] = {
            ".len()", ".tostring()", ".tointeger()", ".tofloat()", ".weakref()", ".slice(1)",
            ".find(1)", ".toupper()", ".pop()", ".top()", ".reverse()", ".sort()",
            ".map(@(v) v)", ".filter(@(i, v) i % 2 == 0)", ".reduce(@(p, c) p + c)",
            ".tochar()", ".getdelegate()", ".keys()", ".resize(2)", ".append(0)", ".clear()"};
        return "(" + a + ")" + methods[pick(21)];
      }
      case 12:
        if (!functions_.empty())
          return functions_[size_t(pick(int(functions_.size())))] + "(" + a + ", " +
                 expression(depth + 1) + ")";
        return a;
      case 13:
        // Generated constructors take one argument, x.
        if (!classes_.empty()) return classes_[size_t(pick(int(classes_.size())))] + "(" + a + ")";
        return a;
      case 14: return "(" + a + ").v";
      case 15: return "(" + a + ").m(" + expression(depth + 1) + ")";
      case 16: {
        // Sizes are masked small: a huge array or blob would only measure the allocator.
        static const char* const calls[] = {"format(\"%d %s\", ", "split(", "strip(", "abs(",
                                            "sqrt(", "type(", "array((", "blob(("};
        int which = pick(8);
        // Here which is 6 or 7, giving e.g. "array((a) & 15)", a size between 0 and 15 when `a` is
        // an integer.
        if (which >= 6) return calls[which] + a + ") & 15)";
        // The packaged abs works on 32 bits: abs(5000000000) is 705032704 there.
        if (which == 3 && !options_.allowKnownDifferences)
          return "abs((__num(" + a + ") & 0xffff) - 0x8000)";
        // The second argument is added or left out depending on the next byte.
        return calls[which] + a + (pick(2) ? ", " + expression(depth + 1) : "") + ")";
      }
      case 17: return "(@(x) x + " + a + ")(" + expression(depth + 1) + ")";
      case 18: return "clone " + a;
      case 19:
        if (!classes_.empty())
          return "(" + a + " instanceof " + classes_[size_t(pick(int(classes_.size())))] + ")";
        return a;
      case 20:
        // Generators are top-level locals, so the name is readable from any later statement.
        if (!generators_.empty()) return "resume " + generators_[size_t(pick(int(generators_.size())))];
        return a;
      // Reached only for the value 21, the one pick(22) result no other case takes.
      default: return "(" + a + " + \"" + std::to_string(pick(100)) + "\")";
    }
  }

  std::string sequence(const std::string& e) {
    return options_.allowKnownDifferences ? e : "__seq(" + e + ")";
  }

  // An expression, mostly evaluated under __try so that one error does not end the program.
  std::string guarded(int depth) {
    // Any byte not divisible by 16 wraps the expression, so a zero byte (exhausted input) leaves
    // it bare.
    if (pick(16)) return "__try(@() " + expression(depth) + ")";
    return expression(depth);
  }

  void line(int indent, const std::string& text) {
    out_ += std::string(size_t(indent) * 2, ' ') + text + "\n";
  }

  // The new scope is popped at the end, so locals declared inside the block are not offered to
  // later statements. Each block holds between 1 and 4 statements.
  void block(int depth) {
    scopes_.push_back({});
    int count = 1 + pick(4);
    for (int i = 0; i < count && budget_ > 0; ++i) statement(depth + 1);
    scopes_.pop_back();
  }

  void statement(int depth) {
    --budget_;
    int indent = depth;
    // At the depth limit only a print is written, so no block can nest any deeper.
    if (depth >= options_.maxDepth) {
      line(indent, "print(" + guarded(depth) + " + \"\\n\");");
      return;
    }
    switch (pick(16)) {
      case 0: case 1: {
        std::string name = fresh("v");
        line(indent, "local " + name + " = __cap(" + guarded(depth) + ");");
        // The name is added after its line is written, so its own initializer cannot refer to it.
        scopes_.back().push_back(name);
        break;
      }
      case 2: {
        // Every stored value goes through __cap, so repeated doubling of a string stays small.
        std::string target = variable();
        // Anything that is not a `v` local, such as a literal or a parameter a or b, falls back to
        // one of the root slots g0 to g3.
        if (target.empty() || target[0] != 'v') {
          line(indent, "::g" + std::to_string(pick(4)) + " <- __cap(" + guarded(depth) + ");");
        } else {
          std::string value = guarded(depth);
          line(indent, target + " = __cap(" + (pick(2) ? target + " + " : "") + value + ");");
        }
        break;
      }
      case 3: case 4:
        // Mostly evaluated under __try, so one error does not end the whole program.
        line(indent, "print(" + guarded(depth) + " + \"\\n\");");
        break;
      case 5:
        line(indent, "if (" + guarded(depth) + ") {");
        block(depth);
        if (pick(2)) { line(indent, "} else {"); block(depth); }
        line(indent, "}");
        break;
      case 6: {
        std::string i = fresh("i");
        // The loop runs at most 5 times, and each pass spends fuel.
        line(indent, "for (local " + i + " = 0; " + i + " < " + std::to_string(pick(6)) + "; " + i +
                         "++) { __spend();");
        block(depth);
        line(indent, "}");
        break;
      }
      case 7: {
        std::string k = fresh("i"), val = fresh("v");
        line(indent, "foreach (" + k + ", " + val + " in " +
                         (options_.allowKnownDifferences ? guarded(depth) : "__iter(" + guarded(depth) + ")") +
                         ") { __spend();");
        // Only the value name is readable in the body; the key name is never added to any scope.
        scopes_.push_back({val});
        block(depth);
        scopes_.pop_back();
        line(indent, "}");
        break;
      }
      case 8: {
        std::string c = fresh("c");
        line(indent, "local " + c + " = 0;");
        // "c++ < N" runs the body N times, where N is between 0 and 4.
        line(indent, "while (" + c + "++ < " + std::to_string(pick(5)) + ") { __spend();");
        block(depth);
        // The break or continue goes after the block's statements, at the body's indentation.
        if (pick(3) == 0) line(indent + 1, pick(2) ? "break;" : "continue;");
        line(indent, "}");
        break;
      }
      case 9:
        line(indent, "try {");
        // tries_ counts the enclosing try blocks, which case 10 uses to decide whether a throw is
        // allowed.
        ++tries_;
        block(depth);
        --tries_;
        line(indent, "} catch (e) { print(\"caught \" + e + \"\\n\"); }");
        break;
      case 10:
        // Mostly inside a try: an uncaught throw ends the program, which is tested but brief.
        if (tries_ > 0 || pick(8) == 0) line(indent, "throw " + expression(depth) + ";");
        break;
      case 11: {
        // Functions are defined at the top and call only earlier ones, so there is no recursion.
        if (depth != 0) break;
        std::string name = fresh("f");
        line(0, "function " + name + "(a, b = " + literal() + ") { __spend();");
        // The body sees a and b together with every outer scope.
        scopes_.push_back({"a", "b"});
        block(depth);
        // The return expression is built one level deeper than the body's statements.
        line(1, "return " + guarded(depth + 1) + ";");
        scopes_.pop_back();
        line(0, "}");
        functions_.push_back(name);
        break;
      }
      case 12: {
        if (depth != 0) break;
        std::string name = fresh("C");
        // A class can only extend the most recently defined class, so the base always exists
        // already.
        std::string base = !classes_.empty() && pick(2) ? " extends " + classes_.back() : "";
        line(0, "class " + name + base + " {");
        line(1, "v = " + literal() + "; static s = " + literal() + ";");
        line(1, "constructor(x) { v = x; }");
        line(1, "function m(x) { __spend(); return [v, x]; }");
        line(1, "function _tostring() { return \"" + name + "\"; }");
        if (pick(2)) line(1, "function _add(o) { return " + name + "(2); }");
        if (options_.allowKnownDifferences && pick(2))
          line(1, "function _cmp(o) { return 0; }");
        line(0, "}");
        classes_.push_back(name);
        break;
      }
      case 13: {
        if (depth != 0) break;
        std::string name = fresh("gen");
        // The function is called at once, and the loop yields between 1 and 4 values.
        line(0, "local " + name + " = (function() { for (local k = 0; k < " +
                    std::to_string(1 + pick(4)) + "; k++) { __spend(); yield " + guarded(1) +
                    "; } })();");
        generators_.push_back(name);
        break;
      }
      case 14: {
        std::string name = fresh("t");
        // call runs the thread until suspend(x); wakeup then supplies y, which the thread returns.
        line(indent, "local " + name + " = newthread(function(x) { __spend(); local y = suspend(x); return y; });");
        line(indent, "print(" + name + ".call(" + guarded(depth) + ") + \" \" + " + name +
                         ".wakeup(" + guarded(depth) + ") + \"\\n\");");
        break;
      }
      default: {
        std::string name = fresh("v");
        std::string value = guarded(depth);
        // Here the value is stored inside an array or table, so unlike case 0 it does not pass
        // through __cap.
        line(indent, "local " + name + " = " + (pick(2) ? "[" + value + "]" : "{ x = " + value + " }") + ";");
        scopes_.back().push_back(name);
        break;
      }
    }
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  GeneratorOptions options_;
  // Statements and expressions draw on this shared pool, which bounds the size of the program
  // whatever the input.
  int budget_ = 400;
  int names_ = 0;
  int tries_ = 0;
  std::string out_;
  // Stack of open scopes, one per top level, block, foreach body or function.
  std::vector<std::vector<std::string>> scopes_;
  // These hold names defined at the top level, in order, for later calls, instanceof checks and
  // resumes.
  std::vector<std::string> functions_, classes_, generators_;
};

}  // namespace

// A fresh Generator is built on each call, so no state is carried from one input to the next.
std::string generateProgram(const uint8_t* data, size_t size, const GeneratorOptions& options) {
  return Generator(data, size, options).program();
}

}  // namespace QvSquirrelFuzz
