// The instruction set, as one table that the compiler, the interpreter and the disassembler
// expand. The machine is a stack machine: locals live in fixed slots above the frame base and
// expressions work on the slots above them. Each instruction has an 8-bit `a`, a 16-bit `b`
// and a 32-bit `arg`.
#pragma once

#include <cstdint>

#define SQ_OPCODES(X)                                                                          \
    X(PUSHNULL)     /* push null */                                                            \
    X(PUSHINT)      /* push integer arg */                                                     \
    X(PUSHLIT)      /* push literal[arg] */                                                    \
    X(PUSHBOOL)     /* push bool arg */                                                        \
    X(POP)          /* pop arg values */                                                       \
    X(DUP)          /* push a copy of the value arg below the top (0 = top) */                 \
    X(DUP2)         /* a b -> a b a b */                                                       \
    X(SWAP)         /* a b -> b a */                                                           \
    X(GETLOCAL)     /* push local[arg] */                                                      \
    X(SETLOCAL)     /* local[arg] = top (kept) */                                              \
    X(SETLOCALPOP)  /* local[arg] = pop */                                                     \
    X(GETOUTER)     /* push outer[arg] */                                                      \
    X(SETOUTER)     /* outer[arg] = top (kept) */                                              \
    X(GETENV)       /* push this[literal arg], falling back to the root table */               \
    X(SETENV)       /* this[literal arg] = top (kept unless a is 1), else the root table's */  \
    X(GETROOT)      /* push the root table */                                                  \
    X(GET)          /* obj key -> obj[key] */                                                  \
    X(GETK)         /* obj -> obj[literal arg] */                                              \
    X(SET)          /* obj key val -> val (a 1: -> nothing) */                                 \
    X(NEWSLOT)      /* obj key val -> (a: 1 static, 2 with attributes below the key) */        \
    X(DELETE)       /* obj key -> old value */                                                 \
    X(GETMETHOD)    /* obj -> func obj        (key literal arg) */                             \
    X(GETMETHODX)   /* obj key -> func obj */                                                  \
    X(GETENVMETHOD) /* -> func this           (key literal arg, this with root fallback) */    \
    X(GETBASE)      /* push the base class of the method's class */                            \
    X(CALL)         /* func this args... -> result (arg: count including this) */              \
    X(TAILCALL)     /* as CALL, replacing the running frame */                                 \
    X(ARITH)        /* a b -> a op b (a: the operator) */                                      \
    X(ADD)          /* a b -> a + b (fast path of ARITH) */                                    \
    X(SUB)          /* a b -> a - b */                                                         \
    X(NEG)          /* a -> -a */                                                              \
    X(NOT)          /* a -> !a */                                                              \
    X(BNOT)         /* a -> ~a */                                                              \
    X(EQ)           /* a b -> a == b (arg 1: !=) */                                            \
    X(CMP)          /* a b -> compare (a: 0 <, 1 >, 2 <=, 3 >=, 4 <=>) */                      \
    X(INSTANCEOF)   /* a b -> a instanceof b */                                                \
    X(IN)           /* key obj -> key in obj */                                                \
    X(TYPEOF)       /* a -> typeof a */                                                        \
    X(CLONE)        /* a -> clone a */                                                         \
    X(JMP)          /* pc += arg */                                                            \
    X(JZ)           /* pop; if false pc += arg */                                              \
    X(JNZ)          /* pop; if true pc += arg */                                               \
    X(JZKEEP)       /* if top false pc += arg (kept) else pop */                               \
    X(JNZKEEP)      /* if top true pc += arg (kept) else pop */                                \
    X(INCLOCAL)     /* local[arg] += b-1 (a: 1 push the old value, 2 push the new one) */      \
    X(INC)          /* obj key -> value (a as INCLOCAL; b-1 the step) */                       \
    X(INCOUTER)     /* outer[arg] += b-1 (a as INCLOCAL) */                                    \
    X(NEWTABLE)     /* push a new table (arg: size hint) */                                    \
    X(NEWARRAY)     /* push a new array (arg: capacity) */                                     \
    X(APPEND)       /* arr val -> arr */                                                       \
    X(CLOSURE)      /* defaults... -> closure of function[arg] (b: default count) */           \
    X(CLASS)        /* base attrs -> class (a bit 1: has base, bit 2: has attributes) */       \
    X(FOREACH)      /* iterate local[b] (container, iterator, key, value); done: pc += arg */  \
    X(PUSHTRAP)     /* install a handler at pc + arg */                                        \
    X(POPTRAP)      /* remove arg handlers */                                                  \
    X(THROW)        /* throw pop */                                                            \
    X(RETURN)       /* return top (a: 0 returns null) */                                       \
    X(YIELD)        /* yield top (a: 0 yields null) */                                         \
    X(RESUME)       /* generator -> value */                                                   \
    X(CLOSE)        /* close captured locals from local[arg] up */                             \
    X(NOP)                                                                                     \
    /* Fused forms, made by sqFuseCode over finished code. Each replaces the first instruction \
       of a short sequence, keeps that instruction's `arg`, and reads the rest from the `arg`s \
       that follow; when its fast path does not apply it acts as the instruction it replaced,  \
       so the sequence's other instructions stay valid for jumps that land among them. */      \
    X(LARITH)       /* GETLOCAL x; GETLOCAL y|PUSHINT k|PUSHLIT l; ADD|SUB|ARITH (a: op, b&1:  \
                       y local, b&4: literal l, b&2: a SETLOCALPOP follows and takes the       \
                       result, b&8: a SET that pushes nothing follows and stores it, b&16:     \
                       GETLOCAL x; SWAP; op2; SETLOCALPOP x follows: x op2= result, op2 = b>>8) */\
    X(KARITH)       /* PUSHINT k; ADD|SUB|ARITH: top op= k (a: op, b&2, b&8, b&16 as LARITH) */\
    X(ARITHSET)     /* ADD|SUB|ARITH; SETLOCALPOP z (a: op) */                                 \
    X(ARITHL)       /* GETLOCAL y; ADD|SUB|ARITH: top op= y (a: op, b&2, b&8, b&16 as LARITH) */\
    X(LCMPJZ)       /* GETLOCAL x; GETLOCAL y|PUSHINT k; CMP|EQ; JZ (a: 0-3 as CMP, 5 ==,      \
                       6 !=; b&1: y local) */                                                  \
    X(LCMP)         /* GETLOCAL x; GETLOCAL y|PUSHINT k; CMP|EQ: push the result (a: 0-4 as    \
                       CMP, 5 ==, 6 !=; b&1: y local) */                                       \
    X(LGETK)        /* GETLOCAL x; GETK: push x[literal] */                                    \
    X(LGETL)        /* GETLOCAL x; GETLOCAL y; GET: push x[y] */                               \
    X(MOVLOCAL)     /* GETLOCAL y; SETLOCALPOP x */                                          \
    /* access forms */                                                                         \
    X(PUSH2L)       /* GETLOCAL x; GETLOCAL y: push both (b&1: GETLOCAL x; GETLOCAL y; GET, or  \
                       with b&4 DUP2; GET, follow: push x[y] too; b&2: then GETLOCAL z (b&8:    \
                       PUSHINT z); ADD|SUB|ARITH; SET (a 1): x[y] = x[y] op z, a: op) */         \
    X(LOPSET)       /* GETLOCAL x; SWAP; ADD|SUB|ARITH; SETLOCALPOP x: x = x op pop (a: op) */ \
    X(EOPSET)       /* GETENV x; GETENV y|PUSHINT k|GETLOCAL l; ADD|SUB|ARITH; SETENV x (a 1):  \
                       this.x = x op operand (a: op; b: 0 y, 1 k, 2 l) */                  \
    X(LSTORE)       /* GETLOCAL x; GETLOCAL k|PUSHLIT k; GETLOCAL v|PUSHINT v|PUSHLIT v;        \
                       SET (a 1)|NEWSLOT (a 0): x[k] = v or x[k] <- v (b&3: v 0 local, 1       \
                       integer, 2 literal; b&4: new slot; b&8: k literal) */                   \
    X(INCJMP)       /* INCLOCAL (a 0); JMP (a 1: the jump lands on an LCMPJZ, run too) */      \
    X(OGETL)        /* GETOUTER x; GETLOCAL y; GET: push x[y] */                               \
    /* call forms 2 */                                                                         \
    X(NEWARRAYL)    /* NEWARRAY; then a pairs (GETLOCAL v|PUSHINT v|PUSHLIT v; APPEND): push    \
                       the array of those a values (b: 2 bits each, 0 local, 1 integer, 2     \
                       literal) */                                                             \
    X(LAPPEND)      /* GETLOCAL x; APPEND: arr -> arr with x appended */                       \
    X(EGETL)        /* GETENV x; GETLOCAL y; GET: push this.x[y] (x found as GETENV finds it) */\
    X(POP2)         /* POP; POP: pop both counts */                                             \
    X(LGETMETHOD)   /* GETLOCAL x; GETMETHOD k: push x.k and x */                              \
    X(CALLPOP)      /* CALL; POP 1: a native's result is dropped in the same step */           \
    /* returns */                                                                              \
    X(JRETURN)      /* JMP to a RETURN with a value on the same line: that RETURN (a 1) */     \
    X(RETURNL)      /* GETLOCAL x; RETURN with a value (or JRETURN): return local x */          \
    /* arithmetic 2 */                                                                         \
    X(LARITHK)      /* GETLOCAL x; PUSHINT k; ADD|SUB|ARITH *: push x op k (a: op), LARITH's    \
                       plain form (b 0) with a path of its own for an integer x (`n - 1`) */

enum SqOpcode : uint8_t {
#define SQ_OP_ENUM(name) OP_##name,
    SQ_OPCODES(SQ_OP_ENUM)
#undef SQ_OP_ENUM
        OP_COUNT
};

// The first fused opcode: compiled files carry only the plain ones.
constexpr int kFirstFusedOp = OP_LARITH;

// Operators carried by ARITH.
enum SqArith : uint8_t { AR_ADD, AR_SUB, AR_MUL, AR_DIV, AR_MOD, AR_BAND, AR_BOR, AR_BXOR, AR_SHL, AR_SHR, AR_USHR };

const char* sqOpcodeName(int op);

struct SQFunctionProto;
// Rewrites the starts of common sequences of plain instructions into fused forms (see above).
void sqFuseCode(SQFunctionProto* p);
// The plain instruction a fused one stands for.
struct SqInstr;
SqInstr sqPlainInstr(const SqInstr& i);
