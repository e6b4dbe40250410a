// The one-pass compiler. Expressions leave their value on the stack above the locals; a
// pending l-value (a local, a free variable, or an object and key already on the stack) is
// kept as an ExpState until the next token says whether it is read, assigned or called.
#include "SqCompiler.h"
#include "SqLexer.h"
#include "SqOpcodes.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

struct CompileError {};

enum ExpKind { EK_VALUE, EK_LOCAL, EK_OUTER, EK_FIELD, EK_FIELDK, EK_ENV, EK_BASE };

struct ExpState {
    ExpKind kind = EK_VALUE;
    SQInteger index = 0; // local slot, outer index or key literal
};

struct LocalVar {
    ObjPtr name;
    SQInteger slot;
    SQInteger startOp;
    bool captured = false;
    bool hidden = false;  // machine state in a slot: not named in the debug information
};

struct LoopState {
    std::vector<SQInteger> breaks;
    std::vector<SQInteger> continues;
    SQInteger depth;     // stack depth to restore on break/continue
    SQInteger ntraps;
    bool isSwitch;
};

struct FuncState {
    FuncState* parent = nullptr;
    ObjPtr protoHold;
    SQFunctionProto* proto = nullptr;
    std::vector<LocalVar> locals;
    SQInteger depth = 0; // slots in use above the base
    SQInteger ntraps = 0;
    std::vector<LoopState> loops;
    ObjPtr literalIndex; // table: literal -> index
    SQInteger lastLine = -1;
    SQInteger lastTarget = -1; // the furthest instruction a jump was patched to
};

class Compiler {
public:
    Compiler(SQVM* v, SQLEXREADFUNC rg, SQUserPointer up, const SQChar* source)
        : _vm(v), _ss(v->ss()), _lex(v->ss(), rg, up), _source(_ss->strz(source)), _thisName(_ss->str("this")),
          _vargvName(_ss->str("vargv")), _ctorName(_ss->str("constructor"))
    {
    }

    // Compiles the whole source as a function named main. Slot 0 holds `this` and slot 1 holds
    // vargv, so main always takes variable arguments. Statements are compiled until end of file,
    // then a `return null` is added. On any CompileError, the stored message, line and column are
    // copied to the out-parameters and nullptr is returned.
    SQFunctionProto* compile(std::string& error, SQInteger& line, SQInteger& column)
    {
        FuncState fs;
        beginFunction(fs, nullptr);
        fs.proto->_name = _ss->str("main");
        // addLocal gives `this` slot 0 and raises depth to 1. The next call gives vargv slot 1 and
        // raises depth to 2, so top-level locals start at slot 2.
        addLocal(fs, _thisName);
        fs.proto->_nparams = 1;
        fs.proto->_varparams = true;
        addLocal(fs, _vargvName);
        reserveForSource(fs);
        try {
            // Primes the lexer: every parse routine expects the current token to be already read.
            lex();
            while (_lex.token != TK_EOF) {
                statement();
                // A statement that ended in '}' or ';' needs no terminator. Otherwise
                // optionalSemicolon accepts ';', a newline before the next token, '}' or end of
                // file.
                if (_lex.prevtoken != '}' && _lex.prevtoken != ';')
                    optionalSemicolon();
            }
            emit(OP_PUSHNULL);
            // RETURN with a = 1 returns the top of the stack, the null just pushed. emit counts it
            // as one pop.
            emit(OP_RETURN, 0, 1);
            endFunction(fs);
        } catch (CompileError&) {
            error = _error;
            line = _errLine;
            column = _errColumn;
            return nullptr;
        }
        SQFunctionProto* p = fs.proto;
        ++p->_uiRef; // handed to the caller with one reference
        return p;
    }

private:
    SQVM* _vm;
    SQSharedState* _ss;
    SqLexer _lex;
    // The source name, made once and stored in every function proto as its source name. `__FILE__`
    // pushes it as a literal.
    ObjPtr _source;
    // Names every function or class asks for, made once.
    ObjPtr _thisName;
    ObjPtr _vargvName;
    ObjPtr _ctorName;
    // The function being compiled. beginFunction points it at a new FuncState, endFunction
    // restores the parent, and createFunction switches it to the parent while compiling default
    // parameter values.
    FuncState* _fs = nullptr;
    // Raised by each live Nest guard (statement, expression, prefixed, createFunction). Deeply
    // nested input fails with a message instead of recursing without bound.
    int _nesting = 0;
    std::string _error;
    SQInteger _errLine = 0;
    SQInteger _errColumn = 0;

    // Scope guard around each recursive parse routine. The constructor counts one level and fails
    // past kMaxCompileNesting; the destructor gives the level back, also when a CompileError
    // unwinds through it.
    struct Nest {
        Compiler& c;
        explicit Nest(Compiler& cc) : c(cc)
        {
            if (++c._nesting > kMaxCompileNesting)
                c.fail("nesting too deep");
        }
        ~Nest() { --c._nesting; }
    };

    // Every parse error ends here. The message is formatted into a 512-byte buffer, and vsnprintf
    // cuts longer text. The lexer's current line and error column are saved, then CompileError
    // unwinds to compile().
    [[noreturn]] void fail(const char* fmt, ...)
    {
        char buf[512];
        va_list ap;
        va_start(ap, fmt);
        std::vsnprintf(buf, sizeof buf, fmt, ap);
        va_end(ap);
        _error = buf;
        _errLine = _lex.currentline;
        _errColumn = _lex.errorColumn();
        throw CompileError();
    }

    // Advances one token. A lexer failure becomes a compile error with the lexer's own text.
    void lex()
    {
        if (!_lex.lex())
            fail("%s", _lex.errorText().c_str());
    }

    // Spelling of a token for "expected" messages. Multi-character tokens are spelled out,
    // keywords come from the lexer's table, single characters stand for themselves, and anything
    // else shows as "?".
    static std::string tokName(SQInteger tok)
    {
        switch (tok) {
        case TK_IDENTIFIER: return "IDENTIFIER";
        case TK_STRING_LITERAL: return "STRING_LITERAL";
        case TK_INTEGER: return "INTEGER";
        case TK_FLOAT: return "FLOAT";
        case TK_EQ: return "==";
        case TK_NE: return "!=";
        case TK_LE: return "<=";
        case TK_GE: return ">=";
        case TK_AND: return "&&";
        case TK_OR: return "||";
        case TK_NEWSLOT: return "<-";
        case TK_DOUBLE_COLON: return "::";
        case TK_ATTR_OPEN: return "</";
        case TK_ATTR_CLOSE: return "/>";
        case TK_VARPARAMS: return "...";
        default:
            if (const char* k = SqLexer::tokenText(tok))
                return k;
            if (tok > 0 && tok < 256)
                return std::string(1, static_cast<char>(tok));
            return "?";
        }
    }

    // Consumes the required token or fails. The `constructor` keyword is also taken where an
    // identifier is required, so it can name members.
    void expect(SQInteger tok)
    {
        if (_lex.token != tok) {
            if (tok == TK_IDENTIFIER && _lex.token == TK_CONSTRUCTOR) {
                // `constructor` is a valid member name
            } else
                fail("expected '%s'", tokName(tok).c_str());
        }
        lex();
    }

    // Returns the current identifier as a shared-state string and consumes it. The `constructor`
    // keyword maps to the one _ctorName string made in the constructor.
    ObjPtr expectIdentifier()
    {
        if (_lex.token != TK_IDENTIFIER && _lex.token != TK_CONSTRUCTOR)
            fail("expected 'IDENTIFIER'");
        ObjPtr s = _lex.token == TK_CONSTRUCTOR ? _ctorName : _ss->str(_lex.svalue.c_str(), static_cast<SQInteger>(_lex.svalue.size()));
        lex();
        return s;
    }

    // Ends a statement. A ';' is consumed; a newline before the current token, a '}' or end of
    // file ends it without consuming anything; any other token is an error.
    void optionalSemicolon()
    {
        if (_lex.token == ';') {
            lex();
            return;
        }
        if (_lex.prevtoken == '\n' || _lex.token == '}' || _lex.token == TK_EOF)
            return;
        fail("end of statement expected (; or lf)");
    }

    // A long script's top level would regrow its code many times, each time copying it into
    // fresh pages: room in proportion to the source text is set aside up front instead. Pages
    // of the room that are never written are never touched.
    static void reserveForSource(FuncState& fs, SQInteger chars)
    {
        constexpr SQInteger kMaxReserve = SQInteger(1) << 22;
        // One instruction is reserved per four characters, capped at 1<<22. For example, 1,000,000
        // characters reserve 250,000 instructions and 15,625 line entries. The cap is reached at
        // 16,777,216 characters. Capacity only ever grows here.
        const SQInteger n = std::min(chars / 4, kMaxReserve);
        if (n > static_cast<SQInteger>(fs.proto->_code.capacity()))
            fs.proto->_code.reserve(static_cast<size_t>(n));
        if (n / 16 > static_cast<SQInteger>(fs.proto->_lines.capacity()))
            fs.proto->_lines.reserve(static_cast<size_t>(n / 16));
    }
    void reserveForSource(FuncState& fs) { reserveForSource(fs, _lex.remaining()); }

    // ---- emission ---------------------------------------------------------------------------

    SQInteger pc() const { return static_cast<SQInteger>(_fs->proto->_code.size()); }

    // Appends one instruction and returns its index. A line entry is added only when the last
    // token's line differs from the previous instruction's, so entries stay in code order. The
    // switch below gives each opcode's net stack effect. The tracked depth feeds _stacksize as a
    // high-water mark.
    SQInteger emit(SqOpcode op, int32_t arg = 0, uint8_t a = 0, uint16_t b = 0)
    {
        SQFunctionProto* p = _fs->proto;
        if (_lex.lasttokenline != _fs->lastLine) {
            _fs->lastLine = _lex.lasttokenline;
            p->_lines.push_back({_lex.lasttokenline, pc()});
        }
        p->_code.push_back({op, a, b, arg});
        // Track the stack depth.
        SQInteger d = 0;
        switch (op) {
        // Opcodes not named in this switch, such as JMP, SWAP or GETK, leave the tracked depth
        // unchanged.
        case OP_PUSHNULL: case OP_PUSHINT: case OP_PUSHLIT: case OP_PUSHBOOL: case OP_DUP:
        case OP_GETLOCAL: case OP_GETOUTER: case OP_GETENV: case OP_GETROOT: case OP_GETBASE:
        case OP_NEWTABLE: case OP_NEWARRAY:
            d = 1; break;
        // DUP2 copies two values. GETENVMETHOD pushes both the function and the `this` it is
        // called on.
        case OP_DUP2: case OP_GETENVMETHOD: d = 2; break;
        case OP_POP: d = -arg; break;
        case OP_SETLOCALPOP: case OP_GET: case OP_EQ: case OP_CMP: case OP_INSTANCEOF:
        case OP_IN: case OP_APPEND: case OP_JZ: case OP_JNZ: case OP_THROW: case OP_ARITH:
        case OP_ADD: case OP_SUB: case OP_DELETE: case OP_INC:
            d = -1; break;
        case OP_SET: d = -2; break;
        // NEWSLOT pops object, key and value (three), plus an attributes table when a & 2. When a
        // & 4 the value stays pushed. For example, a class member with attributes (flags 2|8)
        // gives -4.
        case OP_NEWSLOT: d = ((a & 2) ? -4 : -3) + ((a & 4) ? 1 : 0); break;
        case OP_GETMETHOD: d = 1; break;
        // arg counts `this` plus the arguments. The callee sits below them and is replaced by the
        // result, so the net effect is -arg. For example, f(a, b): GETENVMETHOD +2, two arguments
        // +2, CALL 3 gives -3, leaving one result.
        case OP_CALL: case OP_TAILCALL: d = -arg; break;
        // CLOSURE pops the b default values that the enclosing function computed and pushes the
        // closure.
        case OP_CLOSURE: d = 1 - b; break;
        // Bit 1 of a pops a base class and bit 2 pops an attributes table; one class is pushed.
        case OP_CLASS: d = 1 - ((a & 1) ? 1 : 0) - ((a & 2) ? 1 : 0); break;
        // Increment mode 0 pushes nothing. Modes 1 and 2 push the old or the new value.
        case OP_INCLOCAL: case OP_INCOUTER: d = a ? 1 : 0; break;
        case OP_RETURN: case OP_YIELD: d = a ? -1 : 0; break;
        default: break;
        }
        _fs->depth += d;
        if (_fs->depth > p->_stacksize)
            p->_stacksize = _fs->depth;
        return pc() - 1;
    }

    // Jump offsets count from the instruction after the jump. A JZ at 10 patched to 15 gets arg 4,
    // and the machine lands at 11 + 4 = 15. The furthest target is kept for isJumpTarget.
    void patchTo(SQInteger at, SQInteger target)
    {
        _fs->proto->_code[static_cast<size_t>(at)].arg = static_cast<int32_t>(target - at - 1);
        if (target > _fs->lastTarget)
            _fs->lastTarget = target;
    }
    void patchHere(SQInteger at) { patchTo(at, pc()); }

    // Returns the index of o in the function's literal table and adds it if new, so each distinct
    // constant is stored once. Up to 16 literals are found by a linear scan. When a 17th distinct
    // one arrives, a table mapping literal to index is built from the 16 and used for every later
    // lookup.
    SQInteger literal(const SQObject& o)
    {
        std::vector<ObjPtr>& lits = _fs->proto->_literals;
        SQInteger n = static_cast<SQInteger>(lits.size());
        if (_fs->literalIndex._type != OT_TABLE) {
            // Most functions have a few literals: they are scanned (equal as table keys are,
            // by type and bits) until there are enough to be worth an index.
            constexpr SQInteger kScanned = 16;
            for (SQInteger i = 0; i < n; ++i) {
                const ObjPtr& l = lits[static_cast<size_t>(i)];
                if (l._type == o._type && l._unVal.raw == o._unVal.raw)
                    return i;
            }
            if (n < kScanned) {
                lits.emplace_back(o);
                return n;
            }
            _fs->literalIndex = ObjPtr::of(OT_TABLE, SQTable::create(_ss, 0));
            // The index is filled with the literals already held, so lookups through it find the
            // same indices the scan returned.
            for (SQInteger i = 0; i < n; ++i)
                _fs->literalIndex._unVal.pTable->newSlot(lits[static_cast<size_t>(i)], sqInt(i));
        }
        SQTable* idx = _fs->literalIndex._unVal.pTable;
        SQObject found;
        if (idx->get(o, found))
            return found._unVal.nInteger;
        lits.emplace_back(o);
        idx->newSlot(o, sqInt(n));
        return n;
    }
    SQInteger literalStr(const SqString16& s) { return literal(_ss->str(s.c_str(), static_cast<SQInteger>(s.size()))); }

    // Pushes a constant with the cheapest instruction. Null and booleans have their own opcodes.
    // Integers within 32 bits go inline in PUSHINT's arg. Anything else, for example 5000000000,
    // goes through the literal table with PUSHLIT.
    void pushValue(const SQObject& o)
    {
        switch (o._type) {
        case OT_NULL: emit(OP_PUSHNULL); break;
        case OT_BOOL: emit(OP_PUSHBOOL, o._unVal.nInteger ? 1 : 0); break;
        case OT_INTEGER:
            if (o._unVal.nInteger >= INT32_MIN && o._unVal.nInteger <= INT32_MAX) {
                emit(OP_PUSHINT, static_cast<int32_t>(o._unVal.nInteger));
                break;
            }
            [[fallthrough]];
        default: emit(OP_PUSHLIT, static_cast<int32_t>(literal(o))); break;
        }
    }

    // ---- functions and scopes ---------------------------------------------------------------

    void beginFunction(FuncState& fs, FuncState* parent)
    {
        fs.parent = parent;
        SQFunctionProto* p = new SQFunctionProto();
        p->_ss = _ss;
        p->_sourcename = _source;
        p->_firstLine = _lex.currentline;
        p->_code.reserve(32); // most functions are short: no regrowth while they are emitted
        p->_lines.reserve(8);
        p->_locals.reserve(4);
        fs.locals.reserve(8);
        fs.protoHold = ObjPtr::of(OT_FUNCPROTO, p);
        fs.proto = p;
        _fs = &fs;
    }

    // Finishes a function. Locals still in scope (parameters and top-level locals) get live ranges
    // ending at the last pc. _stacksize gains four spare slots. sqFuseCode then rewrites
    // instructions in place without changing the code length, so patched jump offsets and line
    // entries stay valid.
    void endFunction(FuncState& fs)
    {
        SQFunctionProto* p = fs.proto;
        for (auto& l : fs.locals)
            p->_locals.push_back({l.name, l.slot, l.startOp, pc()});
        if (p->_stacksize < fs.depth)
            p->_stacksize = fs.depth;
        p->_stacksize += 4; // room for the call set-up of natives
        sqFuseCode(p);
        _fs = fs.parent;
    }

    // Names the value just pushed as a local and returns its slot. The slot is the one after the
    // newest local, unless temporaries already sit above it, in which case the top slot is used.
    // Example: with this(0) and vargv(1), inside a switch whose value is at 2, `local z = 1`
    // pushes to depth 4, so z gets slot 3. In parameter lists depth equals the slot, so depth is
    // raised to slot + 1.
    SQInteger addLocal(FuncState& fs, const ObjPtr& name)
    {
        // The value for the local is already on the stack (or the parameters are).
        SQInteger slot = static_cast<SQInteger>(fs.locals.size()) == 0 ? 0 : fs.locals.back().slot + 1;
        slot = fs.depth > slot ? fs.depth - 1 : slot;
        if (fs.depth <= slot) {
            fs.depth = slot + 1;
            if (fs.proto->_stacksize < fs.depth)
                fs.proto->_stacksize = fs.depth;
        }
        fs.locals.push_back({name, slot, static_cast<SQInteger>(fs.proto->_code.size())});
        return slot;
    }

    // Leaves a block: its locals are popped (closing any that closures captured).
    void endScope(size_t nlocals)
    {
        FuncState& fs = *_fs;
        if (fs.locals.size() <= nlocals)
            return;
        bool captured = false;
        for (size_t i = nlocals; i < fs.locals.size(); ++i)
            captured |= fs.locals[i].captured;
        SQInteger firstSlot = fs.locals[nlocals].slot;
        if (captured)
            emit(OP_CLOSE, static_cast<int32_t>(firstSlot));
        for (size_t i = nlocals; i < fs.locals.size(); ++i)
            if (!fs.locals[i].hidden)
                fs.proto->_locals.push_back({fs.locals[i].name, fs.locals[i].slot, fs.locals[i].startOp, pc()});
        SQInteger n = fs.depth - firstSlot;
        fs.locals.resize(nlocals);
        if (n > 0)
            emit(OP_POP, static_cast<int32_t>(n));
    }

    // Searches from the newest local down, so an inner declaration shadows an outer one of the
    // same name. Names are compared by string pointer, not by contents.
    static SQInteger findLocal(FuncState& fs, const SQObject& name)
    {
        for (SQInteger i = static_cast<SQInteger>(fs.locals.size()) - 1; i >= 0; --i)
            if (fs.locals[static_cast<size_t>(i)].name._unVal.pString == name._unVal.pString)
                return i;
        return -1;
    }

    // Finds or creates the index of a free variable in fs's outer list. If the name is a local of
    // the parent, the entry records that slot and the local is marked captured, so the parent
    // emits CLOSE for it. Otherwise it takes the parent's own outer, found recursively, so a name
    // three functions up is threaded through each function between. Returns -1 when no enclosing
    // function has the name.
    SQInteger findOuter(FuncState& fs, const SQObject& name)
    {
        auto& outers = fs.proto->_outers;
        for (size_t i = 0; i < outers.size(); ++i)
            if (outers[i].name._unVal.pString == name._unVal.pString)
                return static_cast<SQInteger>(i);
        if (!fs.parent)
            return -1;
        SQInteger li = findLocal(*fs.parent, name);
        if (li >= 0) {
            LocalVar& lv = fs.parent->locals[static_cast<size_t>(li)];
            lv.captured = true;
            outers.push_back({ObjPtr(name), true, lv.slot});
            return static_cast<SQInteger>(outers.size()) - 1;
        }
        SQInteger oi = findOuter(*fs.parent, name);
        if (oi < 0)
            return -1;
        outers.push_back({ObjPtr(name), false, oi});
        return static_cast<SQInteger>(outers.size()) - 1;
    }

    // ---- statements -------------------------------------------------------------------------

    void statement()
    {
        // Each statement counts as one nesting level, so nested blocks and bodies are bounded by
        // kMaxCompileNesting.
        Nest nest(*this);
        switch (_lex.token) {
        case ';': lex(); break;
        case TK_IF: ifStatement(); break;
        case TK_WHILE: whileStatement(); break;
        case TK_DO: doWhileStatement(); break;
        case TK_FOR: forStatement(); break;
        case TK_FOREACH: foreachStatement(); break;
        case TK_SWITCH: switchStatement(); break;
        case TK_LOCAL: localStatement(); break;
        case TK_RETURN:
        case TK_YIELD: {
            bool isReturn = _lex.token == TK_RETURN;
            // A single `yield` anywhere in the body makes the whole function a generator.
            if (!isReturn)
                _fs->proto->_generator = true;
            lex();
            if (!isEndOfStatement()) {
                commaExpression();
                // `return f(x)` outside try/catch replaces the frame: deep tail recursion
                // runs in constant stack.
                auto& code = _fs->proto->_code;
                // A tail call is made only when no try block is open in this function, the
                // function is not a generator, and the value's last instruction is a call. For
                // example, `return f(x)` qualifies, but `return f(x) + 1` ends in ADD and does
                // not.
                if (isReturn && _fs->ntraps == 0 && !_fs->proto->_generator && !code.empty() && code.back().op == OP_CALL)
                    code.back().op = OP_TAILCALL;
                emit(isReturn ? OP_RETURN : OP_YIELD, 0, 1);
                if (!isReturn)
                    ++_fs->depth; // the resumed value
            } else {
                emit(isReturn ? OP_RETURN : OP_YIELD, 0, 0);
                if (!isReturn)
                    ++_fs->depth;
            }
            if (!isReturn)
                emit(OP_POP, 1);
            break;
        }
        case TK_BREAK:
        case TK_CONTINUE: {
            bool isBreak = _lex.token == TK_BREAK;
            LoopState* loop = nullptr;
            // Searches from the innermost loop. `break` takes the nearest loop or switch;
            // `continue` passes over switches to the nearest real loop.
            for (auto it = _fs->loops.rbegin(); it != _fs->loops.rend(); ++it) {
                if (isBreak || !it->isSwitch) {
                    loop = &*it;
                    break;
                }
            }
            if (!loop)
                fail(isBreak ? "'break' has to be in a loop block" : "'continue' has to be in a loop block");
            // Try blocks opened inside the loop are popped before jumping out of them.
            if (_fs->ntraps > loop->ntraps)
                emit(OP_POPTRAP, static_cast<int32_t>(_fs->ntraps - loop->ntraps));
            SQInteger saved = _fs->depth;
            // Locals declared inside the loop are closed if captured, then popped down to the
            // depth at loop entry. For example, entry depth 3 with two block locals gives POP 2.
            if (_fs->depth > loop->depth) {
                bool captured = false;
                for (auto& l : _fs->locals)
                    if (l.slot >= loop->depth)
                        captured |= l.captured;
                if (captured)
                    emit(OP_CLOSE, static_cast<int32_t>(loop->depth));
                emit(OP_POP, static_cast<int32_t>(_fs->depth - loop->depth));
            }
            SQInteger j = emit(OP_JMP);
            // Code after the jump is still parsed as if inside the block, so the depth the pops
            // changed is restored.
            _fs->depth = saved;
            (isBreak ? loop->breaks : loop->continues).push_back(j);
            lex();
            break;
        }
        case TK_FUNCTION: functionStatement(); break;
        case TK_CLASS: classStatement(); break;
        case TK_ENUM: enumStatement(); break;
        case '{': {
            lex();
            // Locals declared in the braces are popped by endScope when the block closes.
            size_t n = _fs->locals.size();
            while (_lex.token != '}') {
                statement();
                if (_lex.prevtoken != '}' && _lex.prevtoken != ';')
                    optionalSemicolon();
            }
            lex();
            endScope(n);
            break;
        }
        case TK_TRY: tryStatement(); break;
        case TK_THROW:
            lex();
            commaExpression();
            // THROW pops the thrown value.
            emit(OP_THROW);
            break;
        case TK_CONST: constStatement(); break;
        default:
            commaExpression();
            // An expression statement's value is unused. peepholePop may merge this POP into the
            // instruction that produced the value.
            emit(OP_POP, 1);
            peepholePop();
            break;
        }
    }

    // True where a return or yield has no value: the token after the keyword is on a new line, or
    // it is '}', ';' or end of file.
    bool isEndOfStatement()
    {
        return _lex.prevtoken == '\n' || _lex.token == TK_EOF || _lex.token == '}' || _lex.token == ';';
    }

    // `x = v;` as a statement needs no copy of v left behind.
    void peepholePop()
    {
        // Each case turns the store before the POP into its non-pushing form and removes the POP.
        // SETLOCAL becomes SETLOCALPOP; an increment goes to mode 0; SETENV and SET get a = 1; a
        // value-keeping NEWSLOT goes to a = 0. The tracked depth is not touched: emit already took
        // one off for the POP, and the merged instruction no longer pushes.
        auto& code = _fs->proto->_code;
        if (code.size() >= 2 && code.back().op == OP_POP && code.back().arg == 1) {
            SqInstr& prev = code[code.size() - 2];
            if (prev.op == OP_SETLOCAL && !isJumpTarget(static_cast<SQInteger>(code.size()) - 1)) {
                prev.op = OP_SETLOCALPOP;
                code.pop_back();
            } else if (prev.op == OP_INCLOCAL && prev.a != 0 && !isJumpTarget(static_cast<SQInteger>(code.size()) - 1)) {
                prev.a = 0;
                code.pop_back();
            } else if (prev.op == OP_SETENV && prev.a == 0 && !isJumpTarget(static_cast<SQInteger>(code.size()) - 1)) {
                prev.a = 1;
                code.pop_back();
            } else if (prev.op == OP_SET && prev.a == 0 && !isJumpTarget(static_cast<SQInteger>(code.size()) - 1)) {
                prev.a = 1; // the assigned value is not pushed
                code.pop_back();
            } else if (prev.op == OP_NEWSLOT && prev.a == 4 && !isJumpTarget(static_cast<SQInteger>(code.size()) - 1)) {
                prev.a = 0;
                code.pop_back();
            }
        }
    }

    // Whether a jump already lands at `at` (or beyond: jumps patched so far all land at or
    // before the end of the code). A POP that a jump reaches must stay.
    bool isJumpTarget(SQInteger at) const { return at <= _fs->lastTarget; }

    void ifStatement()
    {
        lex();
        expect('(');
        commaExpression();
        expect(')');
        // JZ pops the condition and is patched to the else branch, or to the end when there is no
        // else.
        SQInteger jz = emit(OP_JZ);
        blockOrStatement();
        // `else` may follow on the next line, after an optional semicolon.
        if (_lex.token == TK_ELSE) {
            SQInteger jmp = emit(OP_JMP);
            patchHere(jz);
            lex();
            blockOrStatement();
            patchHere(jmp);
        } else
            patchHere(jz);
    }

    // A do-while body keeps the ';' after it, which then stands before `while` and is refused.
    void blockOrStatement(bool takeSemicolon = true)
    {
        // Gives a single statement its own scope, so `if (c) local x = 1` is popped after it. The
        // ';' taken here lets `if (c) x = 1; else y = 2` reach the `else`.
        size_t n = _fs->locals.size();
        statement();
        if (takeSemicolon && _lex.prevtoken != '}' && _lex.prevtoken != ';' && _lex.token == ';')
            lex();
        endScope(n);
    }

    void beginLoop(bool isSwitch)
    {
        // Records the depth and trap count at entry. break and continue pop back to these, and the
        // two lists collect their jumps until endLoop patches them.
        _fs->loops.push_back({{}, {}, _fs->depth, _fs->ntraps, isSwitch});
    }

    void endLoop(SQInteger continueTarget, SQInteger breakTarget)
    {
        // The state is moved out and popped before patching. A nested loop has already been popped
        // by its own endLoop, so back() is this loop.
        LoopState loop = std::move(_fs->loops.back());
        _fs->loops.pop_back();
        for (SQInteger j : loop.continues)
            patchTo(j, continueTarget);
        for (SQInteger j : loop.breaks)
            patchTo(j, breakTarget);
    }

    // Layout: top: condition; JZ end; body; JMP top; end. `continue` jumps back to the condition
    // at top.
    void whileStatement()
    {
        lex();
        SQInteger top = pc();
        expect('(');
        commaExpression();
        expect(')');
        SQInteger jz = emit(OP_JZ);
        beginLoop(false);
        blockOrStatement();
        SQInteger j = emit(OP_JMP);
        patchTo(j, top);
        patchHere(jz);
        endLoop(top, pc());
    }

    // Layout: top: body; cont: condition; JNZ top; end. `continue` goes to the condition, not the
    // body.
    void doWhileStatement()
    {
        lex();
        SQInteger top = pc();
        beginLoop(false);
        blockOrStatement(false);
        expect(TK_WHILE); // no ';' between the body and `while`, as in the packaged compiler
        SQInteger cont = pc();
        expect('(');
        commaExpression();
        expect(')');
        SQInteger j = emit(OP_JNZ);
        patchTo(j, top);
        endLoop(cont, pc());
    }

    // Layout: init; top: condition; JZ end; body; cont: increment; JMP top; end. The increment's
    // locals from init live in a scope that endScope closes after the loop, so `local i` in the
    // header is popped once at the end.
    void forStatement()
    {
        lex();
        size_t n = _fs->locals.size();
        expect('(');
        if (_lex.token == TK_LOCAL)
            localStatement();
        else if (_lex.token != ';') {
            commaExpression();
            emit(OP_POP, 1);
        }
        expect(';');
        SQInteger top = pc();
        SQInteger jz = -1;
        if (_lex.token != ';') {
            commaExpression();
            jz = emit(OP_JZ);
        }
        expect(';');
        // The increment is compiled now but placed after the body.
        SQInteger incStart = pc();
        SQInteger saveLine = _fs->lastLine;
        if (_lex.token != ')') {
            commaExpression();
            emit(OP_POP, 1);
            peepholePop();
        }
        expect(')');
        auto& code = _fs->proto->_code;
        // The increment is parsed in source order, cut out, and put back after the body. Its
        // internal jumps, such as those of ?: or &&, are relative, so moving the block keeps them
        // valid.
        std::vector<SqInstr> inc(code.begin() + incStart, code.end());
        code.resize(static_cast<size_t>(incStart));
        auto& lines = _fs->proto->_lines;
        // Line entries made for the increment are dropped and lastLine is restored, so the body's
        // entries stay in code order, which lineAt's binary search and the fusers need.
        while (!lines.empty() && lines.back().op >= incStart)
            lines.pop_back();
        _fs->lastLine = saveLine;
        beginLoop(false);
        blockOrStatement();
        SQInteger cont = pc();
        for (auto& i : inc)
            code.push_back(i);
        SQInteger j = emit(OP_JMP);
        patchTo(j, top);
        if (jz >= 0)
            patchHere(jz);
        endLoop(cont, pc());
        endScope(n);
    }

    // `foreach (v in c)` and `foreach (k, v in c)` are both accepted. With two names the first is
    // the key, and without one the key slot is still reserved. Four consecutive slots from base
    // hold container, iterator, key and value. FOREACH at top reads base from b and has its jump
    // patched to the loop end, where it exits once iteration is done.
    void foreachStatement()
    {
        lex();
        expect('(');
        ObjPtr keyName, valName = expectIdentifier();
        if (_lex.token == ',') {
            keyName = valName;
            lex();
            valName = expectIdentifier();
        }
        expect(TK_IN);
        size_t n = _fs->locals.size();
        expression();
        expect(')');
        // The container and the iteration state are hidden from error reports; an unnamed key
        // is reported as @INDEX@, as the packaged machine does.
        SQInteger base = addLocal(*_fs, _ss->str("@CONTAINER@"));
        _fs->locals.back().hidden = true;
        emit(OP_PUSHNULL);
        addLocal(*_fs, _ss->str("@ITERATOR@"));
        _fs->locals.back().hidden = true;
        emit(OP_PUSHNULL);
        addLocal(*_fs, keyName._type == OT_NULL ? _ss->str("@INDEX@") : keyName);
        emit(OP_PUSHNULL);
        addLocal(*_fs, valName);
        SQInteger top = emit(OP_FOREACH, 0, 0, static_cast<uint16_t>(base));
        beginLoop(false);
        blockOrStatement();
        SQInteger j = emit(OP_JMP);
        // The body jumps back to FOREACH, which advances the iteration. `continue` lands at the
        // same place.
        patchTo(j, top);
        patchHere(top);
        endLoop(top, pc());
        endScope(n);
    }

    // The switch value stays in slot tmp. Each case compiles to `GETLOCAL tmp; value; EQ; JZ next
    // test`. A body ends with a jump that skips over the next case's test into its body, giving
    // fall-through. After the last case, a failed test and the last fall-through jump both land at
    // default. `break` jumps past everything to the POP that drops the switch value.
    void switchStatement()
    {
        lex();
        expect('(');
        commaExpression();
        expect(')');
        expect('{');
        SQInteger tmp = _fs->depth - 1;
        beginLoop(true);
        _fs->loops.back().depth = _fs->depth; // break leaves the switch value for the end
        SQInteger skipToBody = -1; // falls through from the previous case body
        SQInteger nextTest = -1;
        bool hadDefault = false;
        while (_lex.token == TK_CASE) {
            lex();
            if (nextTest >= 0)
                patchHere(nextTest);
            emit(OP_GETLOCAL, static_cast<int32_t>(tmp));
            expression();
            emit(OP_EQ);
            expect(':');
            nextTest = emit(OP_JZ);
            // The previous body's fall-through jump lands here, after this case's test, so that
            // test is skipped.
            if (skipToBody >= 0)
                patchHere(skipToBody);
            size_t n = _fs->locals.size();
            while (_lex.token != TK_CASE && _lex.token != TK_DEFAULT && _lex.token != '}') {
                statement();
                if (_lex.prevtoken != '}' && _lex.prevtoken != ';')
                    optionalSemicolon();
            }
            endScope(n);
            skipToBody = emit(OP_JMP);
        }
        if (nextTest >= 0)
            patchHere(nextTest);
        if (skipToBody >= 0)
            patchHere(skipToBody);
        if (_lex.token == TK_DEFAULT) {
            hadDefault = true;
            lex();
            expect(':');
            size_t n = _fs->locals.size();
            // A case or a second default after it ends the block, and then the switch.
            while (_lex.token != '}' && _lex.token != TK_CASE && _lex.token != TK_DEFAULT) {
                statement();
                if (_lex.prevtoken != '}' && _lex.prevtoken != ';')
                    optionalSemicolon();
            }
            endScope(n);
        }
        (void)hadDefault;
        expect('}');
        endLoop(pc(), pc());
        emit(OP_POP, 1);
    }

    // Two forms: `local function f` and a comma list of names with optional initialisers. Each
    // name becomes a local as soon as its value is pushed, so in `local a = 1, b = a` the second
    // initialiser already sees a.
    void localStatement()
    {
        lex();
        if (_lex.token == TK_FUNCTION) {
            lex();
            ObjPtr name = expectIdentifier();
            // The local exists before the body so the function can call itself.
            emit(OP_PUSHNULL);
            SQInteger slot = addLocal(*_fs, name);
            createFunction(name, false);
            emit(OP_SETLOCALPOP, static_cast<int32_t>(slot));
            return;
        }
        for (;;) {
            ObjPtr name = expectIdentifier();
            if (_lex.token == '=') {
                lex();
                expression();
            } else
                emit(OP_PUSHNULL);
            addLocal(*_fs, name);
            if (_lex.token != ',')
                break;
            lex();
        }
    }

    // `function f()` creates slot f in `this` (local 0) with NEWSLOT. For `function a::b::c()`, a
    // is resolved like any name, each middle name is read with GETK, and only the last name
    // becomes the key. Example: a is pushed, GETK b, then PUSHLIT c, the closure, and NEWSLOT.
    void functionStatement()
    {
        lex();
        ObjPtr id = expectIdentifier();
        // function a::b::c() declares c in a.b
        ExpState target;
        if (_lex.token == TK_DOUBLE_COLON) {
            emitIdentifier(id, target);
            materialize(target);
            while (_lex.token == TK_DOUBLE_COLON) {
                lex();
                id = expectIdentifier();
                if (_lex.token == TK_DOUBLE_COLON)
                    emit(OP_GETK, static_cast<int32_t>(literal(id)));
            }
        } else
            emit(OP_GETLOCAL, 0);
        emit(OP_PUSHLIT, static_cast<int32_t>(literal(id)));
        createFunction(id, false);
        emit(OP_NEWSLOT, 0, 0);
    }

    void classStatement()
    {
        lex();
        // The name is an expression that names a slot: C, a.b.C, ::C, t[k]; not a local.
        ExpState e;
        prefixed(e);
        // Each shape of name ends with object and key on the stack. A bare name becomes a slot of
        // `this`, and a field with a constant key gets that key pushed. A computed field already
        // has both.
        switch (e.kind) {
        case EK_LOCAL:
        case EK_OUTER:
            fail("cannot create a class in a local with the syntax(class <local>)");
        case EK_ENV:
            emit(OP_GETLOCAL, 0);
            emit(OP_PUSHLIT, static_cast<int32_t>(e.index));
            break;
        case EK_FIELDK:
            emit(OP_PUSHLIT, static_cast<int32_t>(e.index));
            break;
        case EK_FIELD:
            break;
        default:
            fail("invalid class name");
        }
        classExpression();
        emit(OP_NEWSLOT, 0, 0);
    }

    // Enums produce no code. The members are collected into a table stored under the enum's name
    // in the shared state's constant table, where emitIdentifier folds `E.member` to its value.
    // Example: `enum E { A, B = 10, C }` gives A = 0, B = 10, C = 1.
    void enumStatement()
    {
        lex();
        ObjPtr id = expectIdentifier();
        ObjPtr table = ObjPtr::of(OT_TABLE, SQTable::create(_ss, 0));
        expect('{');
        SQInteger next = 0;
        while (_lex.token != '}') {
            ObjPtr key = expectIdentifier();
            ObjPtr val;
            if (_lex.token == '=') {
                lex();
                val = constantValue();
            } else
                val = sqInt(next++); // only implicit members advance the counter
            table._unVal.pTable->newSlot(key, val);
            if (_lex.token == ',')
                lex();
        }
        lex();
        _ss->_consts._unVal.pTable->newSlot(id, table);
    }

    // Parses a constant for const and enum: an optional '-' followed by an integer or float, or
    // else a string or boolean with no sign. Integer negation goes through unsigned arithmetic,
    // which wraps instead of overflowing on the most negative value.
    ObjPtr constantValue()
    {
        bool neg = false;
        if (_lex.token == '-') {
            neg = true;
            lex();
        }
        ObjPtr v;
        switch (_lex.token) {
        case TK_INTEGER: v = sqInt(neg ? static_cast<SQInteger>(0ULL - static_cast<SQUnsignedInteger>(_lex.nvalue)) : _lex.nvalue); break;
        case TK_FLOAT: v = sqFloat(neg ? -_lex.fvalue : _lex.fvalue); break;
        case TK_STRING_LITERAL:
            if (neg)
                fail("scalar expected : integer,float");
            v = _ss->str(_lex.svalue.c_str(), static_cast<SQInteger>(_lex.svalue.size()));
            break;
        case TK_TRUE: case TK_FALSE:
            if (neg)
                fail("scalar expected : integer,float");
            v = sqBool(_lex.token == TK_TRUE);
            break;
        default: fail(neg ? "scalar expected : integer,float" : "scalar expected : integer,float or string");
        }
        lex();
        return v;
    }

    // `const name = value` adds the value to the shared constant table. Later references to the
    // name are replaced by the value at compile time.
    void constStatement()
    {
        lex();
        ObjPtr id = expectIdentifier();
        expect('=');
        ObjPtr val = constantValue();
        optionalSemicolon();
        _ss->_consts._unVal.pTable->newSlot(id, val);
    }

    // Layout: PUSHTRAP handler; body; POPTRAP 1; JMP end; handler: catch body; end. ntraps is
    // raised only while the body is compiled, so break, continue and return inside it pop or avoid
    // the trap.
    void tryStatement()
    {
        lex();
        // PUSHTRAP's jump is patched to the catch code below, where the machine resumes after an
        // error.
        SQInteger trap = emit(OP_PUSHTRAP);
        ++_fs->ntraps;
        blockOrStatement();
        --_fs->ntraps;
        emit(OP_POPTRAP, 1);
        SQInteger jmp = emit(OP_JMP);
        patchHere(trap);
        expect(TK_CATCH);
        expect('(');
        ObjPtr name = expectIdentifier();
        expect(')');
        size_t n = _fs->locals.size();
        ++_fs->depth; // the error value is pushed by the handler
        if (_fs->depth > _fs->proto->_stacksize)
            _fs->proto->_stacksize = _fs->depth;
        // The catch variable is bound to the slot the handler's error value occupies. It is pushed
        // directly, not through addLocal, because that value is never pushed by emitted code.
        _fs->locals.push_back({name, _fs->depth - 1, pc()});
        blockOrStatement();
        endScope(n);
        patchHere(jmp);
    }

    // ---- expressions ------------------------------------------------------------------------

    // Statements take a list of expressions where the packaged compiler does (conditions,
    // return, yield, throw, expression statements): the last one gives the value.
    void commaExpression()
    {
        // Each value but the last is popped, so `(a(), b)` leaves only b.
        expression();
        while (_lex.token == ',') {
            emit(OP_POP, 1);
            lex();
            expression();
        }
    }

    // Parses an expression and leaves its value on the stack.
    void expression()
    {
        Nest nest(*this);
        ExpState e;
        logicalOr(e);
        switch (_lex.token) {
        case '=':
        case TK_NEWSLOT:
        case TK_PLUSEQ:
        case TK_MINUSEQ:
        case TK_MULEQ:
        case TK_DIVEQ:
        case TK_MODEQ: {
            SQInteger op = _lex.token;
            if (e.kind == EK_BASE)
                fail("'base' cannot be modified");
            if (e.kind == EK_VALUE)
                fail("can't assign expression");
            // `<-` works only on slots of a container: a field, or a bare name taken as a slot of
            // `this`.
            if (op == TK_NEWSLOT && e.kind != EK_FIELD && e.kind != EK_FIELDK && e.kind != EK_ENV) {
                // Reported after the value, where the packaged compiler notices it.
                lex();
                expression();
                fail("can't 'create' a local slot");
            }
            lex();
            assign(e, op);
            return;
        }
        case '?': {
            materialize(e);
            lex();
            SQInteger jz = emit(OP_JZ);
            expression();
            expect(':');
            SQInteger jmp = emit(OP_JMP);
            // Each branch pushes one value, but only one runs, so one of the two counted pushes is
            // removed. Trace: the condition takes depth d to d + 1, JZ brings it back to d, the
            // first branch gives d + 1, this line gives d, and the second branch gives d + 1.
            --_fs->depth; // only one branch's value stays
            patchHere(jz);
            expression();
            patchHere(jmp);
            return;
        }
        default:
            materialize(e);
        }
    }

    // Compiles the right side of an assignment to a pending target and leaves the assigned value
    // on the stack. Locals, outers and environment names store with their own opcodes. Fields end
    // with object and key below the value, then SET, or NEWSLOT with a = 4.
    void assign(ExpState& e, SQInteger op)
    {
        switch (e.kind) {
        case EK_LOCAL: {
            SQInteger start = pc();
            expression();
            if (op != '=') {
                auto& code = _fs->proto->_code;
                const SqInstr v = code.back();
                // When the value is a single push, it is moved after the local's read, giving
                // `GETLOCAL x; value; op`, the order the fusers match. Example: `x += 1` becomes
                // GETLOCAL x, PUSHINT 1, ADD, SETLOCAL x.
                if (pc() == start + 1 && (v.op == OP_GETLOCAL || v.op == OP_PUSHINT || v.op == OP_PUSHLIT)) {
                    // a local or a constant changes nothing: the local is read first, as the
                    // fused local arithmetic expects
                    code.pop_back();
                    // The removed push never goes back through emit, so its depth is taken off by
                    // hand.
                    --_fs->depth;
                    emit(OP_GETLOCAL, static_cast<int32_t>(e.index));
                    emit(static_cast<SqOpcode>(v.op), v.arg, v.a, v.b);
                } else {
                    // the local is read after the value, which may itself change it
                    emit(OP_GETLOCAL, static_cast<int32_t>(e.index));
                    // Stack [v] becomes [v, x] and then [x, v], so the operator computes x op v
                    // with x read after v. This matters when v is a call or `x++` that changes x.
                    emit(OP_SWAP);
                }
                emitCompound(op);
            }
            emit(OP_SETLOCAL, static_cast<int32_t>(e.index));
            return;
        }
        case EK_OUTER:
            if (op == '=') {
                expression();
            } else {
                emit(OP_GETOUTER, static_cast<int32_t>(e.index));
                expression();
                emitCompound(op);
            }
            emit(OP_SETOUTER, static_cast<int32_t>(e.index));
            return;
        case EK_ENV:
            if (op != TK_NEWSLOT) {
                if (op == '=') {
                    expression();
                } else {
                    emit(OP_GETENV, static_cast<int32_t>(e.index));
                    expression();
                    emitCompound(op);
                }
                emit(OP_SETENV, static_cast<int32_t>(e.index));
                return;
            }
            // `name <- v` on an unresolved name creates the slot in `this` (local 0), with the
            // name as a literal key.
            emit(OP_GETLOCAL, 0);
            emit(OP_PUSHLIT, static_cast<int32_t>(e.index));
            break;
        case EK_FIELDK:
            emit(OP_PUSHLIT, static_cast<int32_t>(e.index));
            break;
        default:
            break;
        }
        // object and key are on the stack
        if (op == TK_NEWSLOT) {
            expression();
            emit(OP_NEWSLOT, 0, 4); // leaves the value
            return;
        }
        if (op == '=') {
            expression();
            emit(OP_SET);
            return;
        }
        // Trace: [o, k] DUP2 [o, k, o, k] GET [o, k, x], then the value [o, k, x, v], the operator
        // [o, k, r], and SET [r].
        emit(OP_DUP2);
        emit(OP_GET);
        expression();
        emitCompound(op);
        emit(OP_SET);
    }

    void emitCompound(SQInteger op)
    {
        switch (op) {
        case TK_PLUSEQ: emit(OP_ADD); break;
        case TK_MINUSEQ: emit(OP_SUB); break;
        case TK_MULEQ: emit(OP_ARITH, 0, AR_MUL); break;
        case TK_DIVEQ: emit(OP_ARITH, 0, AR_DIV); break;
        case TK_MODEQ: emit(OP_ARITH, 0, AR_MOD); break;
        default: break;
        }
    }

    // Turns a pending l-value into a pushed value and marks it as a value, so a second call does
    // nothing. GET pops object and key and pushes the element; GETK replaces the object with its
    // member. A `base` expression was already pushed by GETBASE.
    void materialize(ExpState& e)
    {
        switch (e.kind) {
        case EK_VALUE: break;
        case EK_LOCAL: emit(OP_GETLOCAL, static_cast<int32_t>(e.index)); break;
        case EK_OUTER: emit(OP_GETOUTER, static_cast<int32_t>(e.index)); break;
        case EK_FIELD: emit(OP_GET); break;
        case EK_FIELDK: emit(OP_GETK, static_cast<int32_t>(e.index)); break;
        case EK_ENV: emit(OP_GETENV, static_cast<int32_t>(e.index)); break;
        case EK_BASE: break;
        }
        e.kind = EK_VALUE;
    }

    // JNZKEEP jumps to the end with the left value kept when it is true. Otherwise that value is
    // dropped and the right side computed. emit does not count either effect, so one push is taken
    // off by hand, leaving a single value for both paths. The right side recurses, so `a || b ||
    // c` nests to the right.
    void logicalOr(ExpState& e)
    {
        logicalAnd(e);
        while (_lex.token == TK_OR) {
            materialize(e);
            lex();
            SQInteger j = emit(OP_JNZKEEP);
            --_fs->depth;
            ExpState r;
            logicalOr(r);
            materialize(r);
            patchHere(j);
        }
    }

    void logicalAnd(ExpState& e)
    {
        // The operands of && are binary operators of any level from 1 up, so `a | b && c` groups
        // as `(a | b) && c`.
        binary(e, 1);
        while (_lex.token == TK_AND) {
            materialize(e);
            lex();
            SQInteger j = emit(OP_JZKEEP);
            --_fs->depth;
            ExpState r;
            logicalAnd(r);
            materialize(r);
            patchHere(j);
        }
    }

    // The binary operators from `|` down to `*`, by precedence (0: not one of them). All are
    // left-associative: an operand takes every operator that binds tighter before the
    // operator to its left is emitted.
    static int binaryLevel(SQInteger t)
    {
        switch (t) {
        case '|': return 1;
        case '^': return 2;
        case '&': return 3;
        case TK_EQ: case TK_NE: case TK_3WAYSCMP: return 4;
        case '<': case '>': case TK_LE: case TK_GE: case TK_IN: case TK_INSTANCEOF: return 5;
        case TK_SHIFTL: case TK_SHIFTR: case TK_USHIFTR: return 6;
        case '+': case '-': return 7;
        case '*': case '/': case '%': return 8;
        default: return 0;
        }
    }

    // Comparisons share CMP, with a giving the test: 0 <, 1 >, 2 <=, 3 >=, 4 three-way. EQ's arg 1
    // means !=.
    void emitBinary(SQInteger t)
    {
        switch (t) {
        case '|': emit(OP_ARITH, 0, AR_BOR); break;
        case '^': emit(OP_ARITH, 0, AR_BXOR); break;
        case '&': emit(OP_ARITH, 0, AR_BAND); break;
        case TK_EQ: emit(OP_EQ, 0); break;
        case TK_NE: emit(OP_EQ, 1); break;
        case TK_3WAYSCMP: emit(OP_CMP, 0, 4); break;
        case '<': emit(OP_CMP, 0, 0); break;
        case '>': emit(OP_CMP, 0, 1); break;
        case TK_LE: emit(OP_CMP, 0, 2); break;
        case TK_GE: emit(OP_CMP, 0, 3); break;
        case TK_IN: emit(OP_IN); break;
        case TK_INSTANCEOF: emit(OP_INSTANCEOF); break;
        case TK_SHIFTL: emit(OP_ARITH, 0, AR_SHL); break;
        case TK_SHIFTR: emit(OP_ARITH, 0, AR_SHR); break;
        case TK_USHIFTR: emit(OP_ARITH, 0, AR_USHR); break;
        case '+': emit(OP_ADD); break;
        case '-': emit(OP_SUB); break;
        case '*': emit(OP_ARITH, 0, AR_MUL); break;
        case '/': emit(OP_ARITH, 0, AR_DIV); break;
        case '%': emit(OP_ARITH, 0, AR_MOD); break;
        default: break;
        }
    }

    // An operand followed by binary operators of precedence `minLevel` or tighter.
    void binary(ExpState& e, int minLevel)
    {
        // Precedence climbing. Example: `a - b * c - d` at level 1 reads a. The first '-' (7)
        // takes the right operand at level 8, which takes `b * c` and stops at the second '-'. SUB
        // is emitted, and the loop then handles `- d`, giving (a - b * c) - d.
        prefixed(e);
        for (;;) {
            SQInteger t = _lex.token;
            int level = binaryLevel(t);
            if (level == 0 || level < minLevel)
                return;
            materialize(e);
            lex();
            ExpState r;
            // Parsing the right operand at level + 1 makes operators of the same level associate
            // to the left.
            binary(r, level + 1);
            materialize(r);
            emitBinary(t);
        }
    }

    // A unary operator takes only a prefixed operand with its suffixes, so `-a * b` negates a
    // alone and `!f(x)` negates the call's result.
    void unaryOperand()
    {
        ExpState r;
        prefixed(r);
        materialize(r);
    }

    void prefixed(ExpState& e)
    {
        Nest nest(*this);
        switch (_lex.token) {
        case '-':
            lex();
            // The literal is negated before it becomes a constant. The most negative integer's
            // magnitude wraps under unsigned negation to the right value. Suffixes then apply to
            // the folded value.
            if (_lex.token == TK_INTEGER || _lex.token == TK_FLOAT) {
                // Fold negative literals (so the most negative integer can be written).
                bool isInt = _lex.token == TK_INTEGER;
                SQObject v = isInt ? sqInt(static_cast<SQInteger>(0ULL - static_cast<SQUnsignedInteger>(_lex.nvalue)))
                                   : sqFloat(-_lex.fvalue);
                lex();
                pushValue(v);
                e.kind = EK_VALUE;
                suffixes(e);
                return;
            }
            unaryOperand();
            emit(OP_NEG);
            return;
        case '!': lex(); unaryOperand(); emit(OP_NOT); return;
        case '~': lex(); unaryOperand(); emit(OP_BNOT); return;
        case TK_TYPEOF: lex(); unaryOperand(); emit(OP_TYPEOF); return;
        case TK_RESUME: lex(); unaryOperand(); emit(OP_RESUME); return;
        case TK_CLONE: lex(); unaryOperand(); emit(OP_CLONE); return;
        case TK_PLUSPLUS:
        case TK_MINUSMINUS: {
            // Prefix ++/-- uses mode 2, which leaves the new value. Postfix, in suffixes, uses
            // mode 1 for the old value, and peepholePop can turn either into mode 0.
            int step = _lex.token == TK_PLUSPLUS ? 1 : -1;
            lex();
            ExpState r;
            prefixed(r);
            emitIncrement(r, step, 2);
            return;
        }
        case TK_DELETE: {
            lex();
            ExpState r;
            prefixed(r);
            // DELETE needs object and key on the stack. A bare name deletes the slot from `this`.
            // Locals and outers cannot be deleted.
            if (r.kind == EK_FIELDK)
                emit(OP_PUSHLIT, static_cast<int32_t>(r.index));
            else if (r.kind == EK_ENV) {
                emit(OP_GETLOCAL, 0);
                emit(OP_PUSHLIT, static_cast<int32_t>(r.index));
            } else if (r.kind == EK_LOCAL || r.kind == EK_OUTER)
                fail("cannot delete an (outer) local");
            else if (r.kind != EK_FIELD)
                fail("can't delete an expression");
            emit(OP_DELETE);
            return;
        }
        default:
            primary(e);
            suffixes(e);
        }
    }

    // Increments a pending target by step. b carries step + 1: 2 for ++ and 0 for --. For
    // environment names, mode 1 keeps a copy of the old value under the sum, and the POP after
    // SETENV drops the new value so the old one remains.
    void emitIncrement(ExpState& r, int step, uint8_t mode)
    {
        uint16_t b = static_cast<uint16_t>(step + 1);
        switch (r.kind) {
        case EK_LOCAL: emit(OP_INCLOCAL, static_cast<int32_t>(r.index), mode, b); break;
        case EK_OUTER: emit(OP_INCOUTER, static_cast<int32_t>(r.index), mode, b); break;
        case EK_ENV:
            emit(OP_GETENV, static_cast<int32_t>(r.index));
            if (mode == 1)
                emit(OP_DUP, 0);
            emit(OP_PUSHINT, step);
            emit(OP_ADD);
            emit(OP_SETENV, static_cast<int32_t>(r.index));
            if (mode == 1)
                emit(OP_POP, 1);
            break;
        case EK_FIELDK:
            emit(OP_PUSHLIT, static_cast<int32_t>(r.index));
            emit(OP_INC, 0, mode, b);
            break;
        case EK_FIELD: emit(OP_INC, 0, mode, b); break;
        default: fail("can't '++' or '--' an expression");
        }
        r.kind = EK_VALUE;
    }

    // Resolution order: local, then outer, then compile-time constant, then a name looked up at
    // run time through the environment. A local therefore shadows a constant of the same name. An
    // enum name must be followed by `.member`, and that pair is replaced by the member's value.
    void emitIdentifier(const ObjPtr& id, ExpState& e)
    {
        SQInteger li = findLocal(*_fs, id);
        if (li >= 0) {
            e.kind = EK_LOCAL;
            e.index = _fs->locals[static_cast<size_t>(li)].slot;
            return;
        }
        SQInteger oi = findOuter(*_fs, id);
        if (oi >= 0) {
            e.kind = EK_OUTER;
            e.index = oi;
            return;
        }
        SQObject c;
        if (_ss->_consts._unVal.pTable->get(id, c)) {
            // Constants are replaced by their value; `Enum.member` folds too.
            // An enum's name stands only before one of its members.
            if (c._type == OT_TABLE) {
                expect('.');
                ObjPtr key = expectIdentifier();
                SQObject v;
                if (!c._unVal.pTable->get(key, v))
                    fail("invalid constant [%s.%s]", sqNarrow(sqStrVal(id)).c_str(), sqNarrow(sqStrVal(key)).c_str());
                pushValue(v);
            } else
                pushValue(c);
            e.kind = EK_VALUE;
            return;
        }
        e.kind = EK_ENV;
        e.index = literal(id);
    }

    void primary(ExpState& e)
    {
        switch (_lex.token) {
        case TK_STRING_LITERAL:
            emit(OP_PUSHLIT, static_cast<int32_t>(literalStr(_lex.svalue)));
            lex();
            e.kind = EK_VALUE;
            return;
        case TK_BASE:
            lex();
            emit(OP_GETBASE);
            e.kind = EK_BASE;
            return;
        case TK_IDENTIFIER:
        case TK_CONSTRUCTOR: {
            ObjPtr id = expectIdentifier();
            emitIdentifier(id, e);
            return;
        }
        case TK_THIS:
            lex();
            // `this` is slot 0 in every function, so it is handled as a local and can be assigned
            // like one.
            e.kind = EK_LOCAL;
            e.index = 0;
            return;
        case TK_DOUBLE_COLON: {
            lex();
            // `::name` reads from the root table. The name stays pending as a constant-key field,
            // so it can also be assigned or called.
            emit(OP_GETROOT);
            ObjPtr id = expectIdentifier();
            e.kind = EK_FIELDK;
            e.index = literal(id);
            return;
        }
        case TK_NULL: lex(); emit(OP_PUSHNULL); e.kind = EK_VALUE; return;
        case TK_INTEGER: pushValue(sqInt(_lex.nvalue)); lex(); e.kind = EK_VALUE; return;
        case TK_FLOAT: pushValue(sqFloat(_lex.fvalue)); lex(); e.kind = EK_VALUE; return;
        case TK_TRUE:
        case TK_FALSE:
            emit(OP_PUSHBOOL, _lex.token == TK_TRUE ? 1 : 0);
            lex();
            e.kind = EK_VALUE;
            return;
        case '[': {
            lex();
            // NEWARRAY's arg is the element count, known only after the list is parsed. The fuser
            // uses it to match a literal of plain values.
            SQInteger at = emit(OP_NEWARRAY);
            int32_t count = 0;
            // Commas between elements are optional: each element is followed by APPEND whether or
            // not a comma comes next.
            while (_lex.token != ']') {
                expression();
                emit(OP_APPEND);
                ++count;
                if (_lex.token == ',')
                    lex();
            }
            _fs->proto->_code[static_cast<size_t>(at)].arg = count; // the literal's size
            lex();
            e.kind = EK_VALUE;
            return;
        }
        case '{':
            lex();
            emit(OP_NEWTABLE);
            tableBody('}', false);
            e.kind = EK_VALUE;
            return;
        case TK_FUNCTION:
            lex();
            createFunction(ObjPtr(), false);
            e.kind = EK_VALUE;
            return;
        case '@':
            lex();
            // `@(params) expr` is a lambda. Its body is a single expression whose value is
            // returned.
            createFunction(ObjPtr(), true);
            e.kind = EK_VALUE;
            return;
        case TK_CLASS:
            lex();
            classExpression();
            e.kind = EK_VALUE;
            return;
        case '(': {
            lex();
            commaExpression();
            expect(')');
            e.kind = EK_VALUE;
            return;
        }
        case TK___LINE__: pushValue(sqInt(_lex.currentline)); lex(); e.kind = EK_VALUE; return;
        case TK___FILE__: emit(OP_PUSHLIT, static_cast<int32_t>(literal(_source))); lex(); e.kind = EK_VALUE; return;
        default:
            fail("expression expected");
        }
    }

    // Applies member access, indexing, postfix increments and calls for as long as they follow,
    // each time turning the pending expression into a new pending field or a call result.
    void suffixes(ExpState& e)
    {
        for (;;) {
            switch (_lex.token) {
            case '.': {
                // `base.name` reads from the base class that GETBASE pushed. With a call it runs
                // at once with the current `this` (local 0) as the receiver; otherwise it stays a
                // constant-key field of base.
                if (e.kind == EK_BASE) {
                    lex();
                    ObjPtr id = expectIdentifier();
                    e.kind = EK_FIELDK;
                    e.index = literal(id);
                    if (_lex.token == '(') {
                        // base.f(...) calls the base class's method with the current this.
                        emit(OP_GETK, static_cast<int32_t>(e.index));
                        emit(OP_GETLOCAL, 0);
                        callArgs();
                        e.kind = EK_VALUE;
                    }
                    continue;
                }
                materialize(e);
                lex();
                ObjPtr id = expectIdentifier();
                e.kind = EK_FIELDK;
                e.index = literal(id);
                continue;
            }
            case '[':
                // A '[' on a new line starts the next statement's array literal instead of
                // indexing this expression.
                if (_lex.prevtoken == '\n')
                    return; // a new statement starting with an array literal
                materialize(e);
                lex();
                expression();
                expect(']');
                e.kind = EK_FIELD;
                continue;
            case TK_MINUSMINUS:
            case TK_PLUSPLUS: {
                // A ++ or -- on a new line belongs to the next statement.
                if (_lex.prevtoken == '\n')
                    return;
                int step = _lex.token == TK_PLUSPLUS ? 1 : -1;
                lex();
                if (e.kind == EK_VALUE)
                    fail("can't '++' or '--' an expression");
                emitIncrement(e, step, 1);
                return;
            }
            case '(': {
                switch (e.kind) {
                // Each case leaves the function and then the `this` to call it with. GETMETHOD
                // turns the object into both; GETMETHODX does the same with a computed key, net
                // zero on depth; GETENVMETHOD pushes both for a bare name.
                case EK_FIELDK: emit(OP_GETMETHOD, static_cast<int32_t>(e.index)); break;
                case EK_FIELD: emit(OP_GETMETHODX); break;
                case EK_ENV: emit(OP_GETENVMETHOD, static_cast<int32_t>(e.index)); break;
                default:
                    materialize(e);
                    emit(OP_GETLOCAL, 0); // plain calls get the caller's this
                    break;
                }
                callArgs();
                e.kind = EK_VALUE;
                continue;
            }
            default:
                return;
            }
        }
    }

    // Parses arguments up to ')' and emits CALL. n starts at 1 for the `this` already pushed, so
    // f(a, b) emits CALL 3. A trailing comma before ')' is refused.
    void callArgs()
    {
        lex(); // '('
        SQInteger n = 1;
        while (_lex.token != ')') {
            expression();
            ++n;
            // Commas between arguments may be left out, as the packaged compiler allows.
            if (_lex.token == ',') {
                lex();
                if (_lex.token == ')')
                    fail("expression expected, found ')'");
            }
        }
        lex();
        // A table constructor right after the call passes one more argument (f(a) { ... } form
        // is not Squirrel 3); plain call.
        emit(OP_CALL, static_cast<int32_t>(n));
    }

    // Table or class body: the object is on the stack; each member is added with NEWSLOT.
    void tableBody(SQInteger terminator, bool isClass)
    {
        // The end of the file fails in the member that cannot start there.
        while (_lex.token != terminator) {
            // Each member compiles to `DUP object; key; value; NEWSLOT flags`. NEWSLOT consumes
            // the copy, so the object stays below for the next member. In classes a member may
            // carry an attributes table and a `static` mark.
            bool hasAttrs = false;
            bool isStatic = false;
            if (isClass && _lex.token == TK_ATTR_OPEN) {
                lex();
                emit(OP_NEWTABLE);
                tableBody(TK_ATTR_CLOSE, false);
                hasAttrs = true;
            }
            if (isClass && _lex.token == TK_STATIC) {
                isStatic = true;
                lex();
            }
            // Stack: obj [attrs]; push obj again on top for the NEWSLOT.
            if (hasAttrs)
                emit(OP_DUP, 1);
            else
                emit(OP_DUP, 0);
            // Members are function definitions, the constructor, `[expr] = value`, `"key": value`
            // in tables, or `name = value`.
            switch (_lex.token) {
            case TK_FUNCTION:
            case TK_CONSTRUCTOR: {
                bool isCtor = _lex.token == TK_CONSTRUCTOR;
                lex();
                ObjPtr id = isCtor ? _ctorName : expectIdentifier();
                emit(OP_PUSHLIT, static_cast<int32_t>(literal(id)));
                createFunction(id, false);
                break;
            }
            case '[':
                lex();
                expression();
                expect(']');
                expect('=');
                expression();
                break;
            case TK_STRING_LITERAL:
                if (!isClass) {
                    emit(OP_PUSHLIT, static_cast<int32_t>(literalStr(_lex.svalue)));
                    lex();
                    expect(':');
                    expression();
                    break;
                }
                [[fallthrough]];
            default: {
                ObjPtr id = expectIdentifier();
                emit(OP_PUSHLIT, static_cast<int32_t>(literal(id)));
                expect('=');
                expression();
            }
            }
            // Members of a table may be separated by ',' and members of a class by ';'. Both are
            // optional.
            if (_lex.token == ',' && !isClass)
                lex();
            else if (_lex.token == ';' && isClass)
                lex();
            // NEWSLOT flags: 1 static, 2 an attributes table to pop, 8 class member. emit's depth
            // rule reads bit 2 of the same byte.
            uint8_t flags = static_cast<uint8_t>((isStatic ? 1 : 0) | (hasAttrs ? 2 : 0) | (isClass ? 8 : 0));
            emit(OP_NEWSLOT, 0, flags);
        }
        lex();
    }

    void classExpression()
    {
        // An optional base expression and an attributes table are pushed first. CLASS pops them as
        // flags bits 1 and 2 say, and pushes the class. The members are then added to it.
        uint8_t flags = 0;
        if (_lex.token == TK_EXTENDS) {
            lex();
            expression();
            flags |= 1;
        }
        if (_lex.token == TK_ATTR_OPEN) {
            lex();
            emit(OP_NEWTABLE);
            tableBody(TK_ATTR_CLOSE, false);
            flags |= 2;
        }
        expect('{');
        emit(OP_CLASS, 0, flags);
        tableBody('}', true);
    }

    // Parses parameters and body; leaves the closure on the stack.
    void createFunction(const ObjPtr& name, bool lambda)
    {
        // Compiles a nested function into its own FuncState and leaves a closure on the enclosing
        // function's stack. Parameters take slots 1 up after `this`. Once one parameter has a
        // default, every later one needs one, and `...` cannot follow defaults.
        Nest nest(*this);
        FuncState* parent = _fs;
        FuncState fs;
        beginFunction(fs, parent);
        fs.proto->_name = name;
        fs.proto->_firstLine = _lex.currentline;
        addLocal(fs, _thisName);
        fs.proto->_parameterNames.push_back(_thisName);
        expect('(');
        SQInteger ndefaults = 0;
        SQInteger nparams = 1;
        // Default values are computed in the enclosing function when the closure is made.
        std::vector<std::pair<SQInteger, SQInteger>> defaultRanges;
        while (_lex.token != ')') {
            if (_lex.token == TK_VARPARAMS) {
                if (ndefaults > 0)
                    fail("function with default parameters cannot have variable number of parameters");
                fs.proto->_varparams = true;
                lex();
                if (_lex.token != ')')
                    fail("expected ')'");
                break;
            }
            ObjPtr pname = expectIdentifier();
            // Nothing but parameters is on the new stack, so the depth is set to the parameter
            // count and each parameter gets slot nparams. For example, in (a, b = 2), a is slot 1
            // and b slot 2.
            fs.depth = nparams;
            addLocal(fs, pname);
            fs.proto->_parameterNames.push_back(pname);
            ++nparams;
            if (_lex.token == '=') {
                lex();
                // Defaults are compiled into the enclosing function, so their values wait on its
                // stack until CLOSURE consumes them. _fs is switched back for the parameters that
                // follow.
                _fs = parent;
                expression();
                _fs = &fs;
                ++ndefaults;
            } else if (ndefaults > 0)
                fail("expected '='");
            if (_lex.token == ',')
                lex();
            else if (_lex.token != ')')
                fail("expected ')' or ','");
        }
        lex();
        fs.depth = nparams;
        fs.proto->_nparams = nparams;
        fs.proto->_ndefaults = ndefaults;
        if (fs.proto->_varparams) {
            fs.proto->_parameterNames.push_back(_vargvName);
            fs.proto->_parameterNames.push_back(_ss->str("..."));
            fs.depth = nparams + 1;
            // vargv takes the slot after the last parameter and is never popped by a scope, so it
            // stays until endFunction records it.
            fs.locals.push_back({_vargvName, nparams, 0});
        }
        if (fs.proto->_stacksize < fs.depth)
            fs.proto->_stacksize = fs.depth;
        if (lambda) {
            expression();
            emit(OP_RETURN, 0, 1);
        } else {
            // A block body pops its own locals at its closing brace; the implicit `return null`
            // follows that.
            statement(); // usually a block; a single statement is a body too
            emit(OP_PUSHNULL);
            emit(OP_RETURN, 0, 1);
        }
        endFunction(fs);
        // The closure refers to the proto by its position in the parent's function list. CLOSURE
        // pops the ndefaults values pushed above.
        SQInteger idx = static_cast<SQInteger>(parent->proto->_functions.size());
        parent->proto->_functions.push_back(fs.protoHold);
        emit(OP_CLOSURE, static_cast<int32_t>(idx), 0, static_cast<uint16_t>(ndefaults));
    }
};

} // namespace

// Entry point: builds a compiler over the reader and source name and runs it once. A non-null
// result carries the one reference compile() gives it.
SQFunctionProto* sqCompile(SQVM* v, SQLEXREADFUNC read, SQUserPointer up, const SQChar* sourcename,
                           std::string& error, SQInteger& line, SQInteger& column)
{
    Compiler c(v, read, up, sourcename);
    return c.compile(error, line, column);
}

// ---- fused instructions -------------------------------------------------------------------

namespace {
// Maps the three arithmetic opcodes to a single operator code. ADD and SUB have no code in `a`,
// while ARITH keeps its own. Returns false for any other opcode.
bool arithOf(const SqInstr& i, uint8_t& op)
{
    switch (i.op) {
    case OP_ADD: op = AR_ADD; return true;
    case OP_SUB: op = AR_SUB; return true;
    case OP_ARITH: op = i.a; return true;
    default: return false;
    }
}
} // namespace

SqInstr sqPlainInstr(const SqInstr& i)
{
    // Gives back the plain instruction a fused one started from, keeping arg. Most fused forms
    // replaced the first instruction of a sequence whose other instructions were left in place.
    SqInstr r = i;
    // Most fused forms start as a plain instruction with no `a` or `b` of its own.
    auto plain = [&r](SqOpcode op) {
        r.op = op, r.a = 0, r.b = 0;
        return r;
    };
    switch (i.op) {
    case OP_LARITH: case OP_LCMPJZ: case OP_LCMP: case OP_LGETK: case OP_LGETL: case OP_MOVLOCAL: case OP_ARITHL:
    case OP_PUSH2L: case OP_LOPSET: case OP_LSTORE: case OP_LAPPEND: case OP_LGETMETHOD: case OP_LARITHK:
        return plain(OP_GETLOCAL);
    case OP_EOPSET: case OP_EGETL: return plain(OP_GETENV);
    case OP_OGETL: return plain(OP_GETOUTER);
    case OP_KARITH: return plain(OP_PUSHINT);
    case OP_NEWARRAYL: return plain(OP_NEWARRAY);
    case OP_RETURNL: return plain(OP_GETLOCAL);
    case OP_JRETURN: return plain(OP_JMP); // the jump's offset stays in arg
    case OP_POP2: return plain(OP_POP);
    case OP_INCJMP:
        // INCJMP is made only from an INCLOCAL of mode 0, so resetting a restores it. b still
        // holds the step code.
        r.op = OP_INCLOCAL; // the step in b, as it was
        r.a = 0;
        break;
    case OP_CALLPOP:
        r.op = OP_CALL;
        break;
    case OP_ARITHSET:
        // ARITHSET came from ADD, SUB or ARITH with the operator in a. ADD and SUB are restored
        // with an empty a, and ARITH keeps a.
        r.op = i.a == AR_ADD ? OP_ADD : (i.a == AR_SUB ? OP_SUB : OP_ARITH);
        r.a = r.op == OP_ARITH ? i.a : 0;
        r.b = 0;
        break;
    default:
        break;
    }
    return r;
}

// The line of instruction `pc`, as SQFunctionProto::lineOf finds it, by a binary search: line
// starts are in code order, and a long function has many.
static SQInteger lineAt(const SQFunctionProto* p, SQInteger pc)
{
    const auto& lines = p->_lines;
    auto next = std::upper_bound(lines.begin(), lines.end(), pc, [](SQInteger v, const SqLineInfo& l) { return v < l.op; });
    return next == lines.begin() ? p->_firstLine : std::prev(next)->line;
}

// Forms around calls: a method of a local looked up in one step, an array literal of plain
// values built in one step, an element of a member of `this` read by a local, a call whose
// result is dropped and two pops in a row; and returns: a jump to a `return <value>` on its
// line returns at once, and a returned local is not pushed first (`return n`, `c ? n : ...`).
// Runs after the other forms, so each sequence is checked on plain instructions.
static void sqFuseCallForms(SQFunctionProto* p)
{
    auto& code = p->_code;
    const size_t n = code.size();
    const auto& lines = p->_lines;
    // Whether code[pc, pc + len) lies within one line: no line starts inside it.
    auto fits = [&](size_t pc, size_t len) {
        if (pc + len > n)
            return false;
        auto next = std::upper_bound(lines.begin(), lines.end(), pc,
                                     [](size_t v, const SqLineInfo& l) { return static_cast<SQInteger>(v) < l.op; });
        // Example: with line entries starting at 0 and 5, fits(3, 2) is true because 5 >= 5, and
        // fits(3, 3) is false because 5 < 6.
        return next == lines.end() || static_cast<size_t>(next->op) >= pc + len;
    };
    constexpr size_t kMaxArrayForm = 8; // two bits of b for each element
    auto returnsValue = [&](size_t pc) { return code[pc].op == OP_RETURN && code[pc].a != 0; };
    // Whether the JMP at `pc` (not rewritten yet) lands on such a return on its own line.
    auto jumpReturns = [&](size_t pc) {
        // The target follows patchTo's rule: jump index + 1 + offset.
        const SQInteger at = static_cast<SQInteger>(pc), target = at + 1 + code[pc].arg;
        return code[pc].op == OP_JMP && target > 0 && target < static_cast<SQInteger>(n) &&
               returnsValue(static_cast<size_t>(target)) && lineAt(p, target) == lineAt(p, at);
    };
    for (size_t pc = 0; pc + 1 < n; ++pc) {
        SqInstr& i = code[pc];
        const SqInstr& n1 = code[pc + 1];
        switch (i.op) {
        case OP_NEWARRAY: {
            size_t count = 0;
            uint16_t kinds = 0;
            // Counts leading elements that are one push each followed by APPEND, at most 8 and at
            // most the literal's size. Two bits per element record the push: 0 local, 1 integer, 2
            // literal. Example: [x, 1, "s"] gives kinds 0 | 1<<2 | 2<<4 = 36.
            while (count < kMaxArrayForm && count < static_cast<size_t>(std::max(i.arg, 0))) {
                const size_t e = pc + 1 + 2 * count;
                if (e + 1 >= n || code[e + 1].op != OP_APPEND)
                    break;
                const uint8_t op = code[e].op;
                if (op != OP_GETLOCAL && op != OP_PUSHINT && op != OP_PUSHLIT)
                    break;
                kinds |= static_cast<uint16_t>((op == OP_GETLOCAL ? 0 : (op == OP_PUSHINT ? 1 : 2)) << (2 * count));
                ++count;
            }
            // The fused span is shortened until no line starts inside it.
            while (count > 0 && !fits(pc, 1 + 2 * count))
                --count;
            if (count > 0)
                i.op = OP_NEWARRAYL, i.a = static_cast<uint8_t>(count), i.b = kinds & static_cast<uint16_t>((1u << (2 * count)) - 1);
            break;
        }
        case OP_GETLOCAL:
            // A local directly followed by APPEND, by a method lookup, or by a value return, or a
            // jump to one on the same line, is rewritten as a single step.
            if (n1.op == OP_APPEND && fits(pc, 2))
                i.op = OP_LAPPEND;
            else if (n1.op == OP_GETMETHOD && fits(pc, 2))
                i.op = OP_LGETMETHOD;
            else if ((returnsValue(pc + 1) || jumpReturns(pc + 1)) && fits(pc, 2))
                i.op = OP_RETURNL;
            break;
        case OP_JMP:
            // a = 1 marks a jump that returns its target's value at once instead of landing on the
            // RETURN.
            if (jumpReturns(pc))
                i.op = OP_JRETURN, i.a = 1;
            break;
        case OP_GETENV:
            if (n1.op == OP_GETLOCAL && pc + 2 < n && code[pc + 2].op == OP_GET && fits(pc, 3))
                i.op = OP_EGETL;
            break;
        case OP_POP:
            if (n1.op == OP_POP && fits(pc, 2))
                i.op = OP_POP2;
            break;
        case OP_CALL:
            // A call whose result a POP 1 drops becomes one step.
            if (n1.op == OP_POP && n1.arg == 1 && fits(pc, 2))
                i.op = OP_CALLPOP;
            break;
        default:
            break;
        }
    }
}


void sqFuseCode(SQFunctionProto* p)
{
    // Calls can place arguments directly only when the parameter count is fixed and the function
    // is not a generator; -1 marks the other case.
    p->_directArgs = p->_varparams || p->_generator ? -1 : p->_nparams;
    auto& code = p->_code;
    const size_t n = code.size();
    // A fused sequence stays within one source line, so line events and error reports still
    // see every line the plain instructions would show. `line` walks the line starts, which
    // are in code order: the first one after `pc`.
    const auto& lines = p->_lines;
    size_t line = 0;
    // Line-span test with a cursor that only moves forward. Every call passes the current pc,
    // which never decreases through the loop, so the cursor never has to go back.
    auto fits = [&](size_t pc, size_t len) {
        if (pc + len > n)
            return false;
        while (line < lines.size() && lines[line].op <= static_cast<SQInteger>(pc))
            ++line;
        return line >= lines.size() || static_cast<size_t>(lines[line].op) >= pc + len;
    };
    // What the instruction `k` after `pc` lets an arithmetic form store its result into: 2 a
    // local (SETLOCALPOP), 8 a container slot (SET that pushes nothing), else 0.
    auto storeAfter = [&](size_t pc, size_t k) -> uint16_t {
        if (pc + k >= n || !fits(pc, k + 1))
            return 0;
        const SqInstr& s = code[pc + k];
        uint8_t op2 = 0;
        // 16: `x op2= result` on a local follows (GETLOCAL x; SWAP; op2; SETLOCALPOP x), op2 in
        // the high byte
        if (s.op == OP_GETLOCAL && pc + k + 3 < n && code[pc + k + 1].op == OP_SWAP && arithOf(code[pc + k + 2], op2) &&
            code[pc + k + 3].op == OP_SETLOCALPOP && code[pc + k + 3].arg == s.arg && fits(pc, k + 4))
            return static_cast<uint16_t>(16 | (op2 << 8));
        return s.op == OP_SETLOCALPOP ? 2 : (s.op == OP_SET && s.a == 1 ? 8 : 0);
    };
    // Each step reads instructions not yet rewritten and rewrites only the one at `pc`.
    for (size_t pc = 0; pc + 1 < n; ++pc) {
        SqInstr& i = code[pc];
        const SqInstr& n1 = code[pc + 1];
        uint8_t op = 0;
        switch (i.op) {
        case OP_GETLOCAL: {
            // A local followed by GETK, a member read of the local, becomes one step. A local
            // copied into another local by SETLOCALPOP becomes a move.
            if (n1.op == OP_GETK) {
                if (fits(pc, 2))
                    i.op = OP_LGETK;
                break;
            }
            if (n1.op == OP_SETLOCALPOP) {
                if (fits(pc, 2))
                    i.op = OP_MOVLOCAL;
                break;
            }
            if (n1.op == OP_SWAP) {
                // `x op= v` on a local: v is computed first, then x read
                if (pc + 3 < n && arithOf(code[pc + 2], op) && code[pc + 3].op == OP_SETLOCALPOP &&
                    code[pc + 3].arg == i.arg && fits(pc, 4))
                    i.op = OP_LOPSET, i.a = op, i.b = 0;
                break;
            }
            if (arithOf(n1, op)) {
                // Local op value on top of the stack, with an optional fused store after it.
                if (fits(pc, 2))
                    i.op = OP_ARITHL, i.a = op, i.b = storeAfter(pc, 2);
                break;
            }
            // The rest need a second push (local, integer or literal) followed by a third
            // instruction.
            if ((n1.op != OP_GETLOCAL && n1.op != OP_PUSHINT && n1.op != OP_PUSHLIT) || pc + 2 >= n)
                break;
            const SqInstr& n2 = code[pc + 2];
            if ((n1.op == OP_GETLOCAL || n1.op == OP_PUSHLIT) &&
                (n2.op == OP_GETLOCAL || n2.op == OP_PUSHINT || n2.op == OP_PUSHLIT) && pc + 3 < n) {
                // `x[k] = v`, `x.name = v`, `x[k] <- v` with a plain value
                const SqInstr& n3 = code[pc + 3];
                // LSTORE's b bits: 0 to 2 the value's push kind (0 local, 1 integer, 2 literal), 4
                // NEWSLOT instead of SET, 8 a literal key instead of a local one.
                bool store = (n3.op == OP_SET && n3.a == 1) || (n3.op == OP_NEWSLOT && n3.a == 0);
                if (store && fits(pc, 4)) {
                    i.op = OP_LSTORE;
                    i.b = static_cast<uint16_t>((n2.op == OP_GETLOCAL ? 0 : (n2.op == OP_PUSHINT ? 1 : 2)) |
                                                (n3.op == OP_NEWSLOT ? 4 : 0) | (n1.op == OP_PUSHLIT ? 8 : 0));
                    break;
                }
            }
            uint16_t local = n1.op == OP_GETLOCAL ? 1 : 0;
            if (n1.op == OP_PUSHLIT) {
                // a literal operand: arithmetic only
                if (arithOf(n2, op) && fits(pc, 3))
                    i.op = OP_LARITH, i.a = op, i.b = 4 | storeAfter(pc, 3);
            } else if (n2.op == OP_CMP || n2.op == OP_EQ) {
                // A compare code as in emitBinary, with EQ mapped to 5 and != to 6. A following JZ
                // is folded in for every test except the three-way compare (4).
                uint8_t how = n2.op == OP_CMP ? n2.a : (n2.arg ? 6 : 5);
                if (how != 4 && pc + 3 < n && code[pc + 3].op == OP_JZ && fits(pc, 4))
                    i.op = OP_LCMPJZ, i.a = how, i.b = local;
                else if (fits(pc, 3))
                    i.op = OP_LCMP, i.a = how, i.b = local;
            } else if (arithOf(n2, op)) {
                if (fits(pc, 3)) {
                    i.op = OP_LARITH, i.a = op, i.b = local | storeAfter(pc, 3);
                    // With no store folded in, addition, subtraction and multiplication take the
                    // form used for values that stay on the stack.
                    if (i.b == 0 && (op == AR_ADD || op == AR_SUB || op == AR_MUL))
                        i.op = OP_LARITHK; // an argument's `n - 1`, an index's `i * 3`
                }
            } else if (n1.op == OP_GETLOCAL && n2.op == OP_GET && fits(pc, 3)) {
                i.op = OP_LGETL;
            } else if (n1.op == OP_GETLOCAL && fits(pc, 2)) {
                // `x[y] = x[y] ...` and `x[y] op= ...` push x and y, then read x[y]
                size_t len = 0;
                if (pc + 4 < n && code[pc + 2].op == OP_GETLOCAL && code[pc + 2].arg == i.arg &&
                    code[pc + 3].op == OP_GETLOCAL && code[pc + 3].arg == n1.arg && code[pc + 4].op == OP_GET &&
                    fits(pc, 5))
                    len = 5;
                else if (pc + 3 < n && code[pc + 2].op == OP_DUP2 && code[pc + 3].op == OP_GET && fits(pc, 4))
                    len = 4;
                uint16_t b = len ? (1 | (len == 4 ? 4 : 0)) : 0;
                // ... and `x[y] = x[y] op z` (z a local or an integer) then stores the result
                if (len && pc + len + 2 < n && (code[pc + len].op == OP_GETLOCAL || code[pc + len].op == OP_PUSHINT) &&
                    arithOf(code[pc + len + 1], op) && code[pc + len + 2].op == OP_SET && code[pc + len + 2].a == 1 &&
                    fits(pc, len + 3)) {
                    b |= 2 | (code[pc + len].op == OP_PUSHINT ? 8 : 0);
                    i.a = op;
                }
                i.op = OP_PUSH2L, i.b = b;
            }
            break;
        }
        case OP_GETENV:
            // `x op= y` on a member of `this`
            if ((n1.op == OP_GETENV || n1.op == OP_PUSHINT || n1.op == OP_GETLOCAL) && pc + 3 < n &&
                arithOf(code[pc + 2], op) && code[pc + 3].op == OP_SETENV && code[pc + 3].a == 1 &&
                code[pc + 3].arg == i.arg && fits(pc, 4))
                i.op = OP_EOPSET, i.a = op, i.b = n1.op == OP_GETENV ? 0 : (n1.op == OP_PUSHINT ? 1 : 2);
            break;
        case OP_GETOUTER:
            // An outer variable indexed by a local, then GET, becomes one step.
            if (n1.op == OP_GETLOCAL && pc + 2 < n && code[pc + 2].op == OP_GET && fits(pc, 3))
                i.op = OP_OGETL;
            break;
        case OP_INCLOCAL:
            // Only an INCLOCAL of mode 0, which pushes nothing, followed by a jump is fused. That
            // is the shape a `for` loop's `i++` step leaves before its back jump.
            if (i.a == 0 && n1.op == OP_JMP && fits(pc, 2)) {
                i.op = OP_INCJMP;
                // A `for` loop's step jumping back to its test (fused already: it comes first)
                // on the same line: a 1 runs the test in the same step. Not at the function's
                // start, where a debug hook hears every arrival.
                const SQInteger target = static_cast<SQInteger>(pc) + 2 + n1.arg;
                if (target > 0 && target < static_cast<SQInteger>(pc) && code[static_cast<size_t>(target)].op == OP_LCMPJZ &&
                    lineAt(p, target) == lineAt(p, static_cast<SQInteger>(pc)))
                    i.a = 1;
            }
            break;
        case OP_PUSHINT:
            // Integer followed by an operator: the constant is the right operand of the value
            // below it, and a following store may be folded in.
            if (arithOf(n1, op) && fits(pc, 2))
                i.op = OP_KARITH, i.a = op, i.b = storeAfter(pc, 2);
            break;
        case OP_ADD: case OP_SUB: case OP_ARITH:
            // An operator whose result goes straight into a local by SETLOCALPOP becomes one step.
            if (n1.op == OP_SETLOCALPOP && arithOf(i, op) && fits(pc, 2))
                i.op = OP_ARITHSET, i.a = op, i.b = 0;
            break;
        default:
            break;
        }
    }
    // Runs last, so its patterns see what this pass left plain; for example, a GETLOCAL before
    // APPEND is still GETLOCAL here only if no form above took it.
    sqFuseCallForms(p);
}
