// The stack check for compiled code read from a file: every path through a function must use
// the value stack as the compiler does (nothing popped that is not there, the same depth where
// paths meet, never more than the frame holds), and APPEND must find the array that NEWARRAY
// made. A crafted file that breaks any of this is refused instead of run.
#include "SqVerify.h"

#include "SqOpcodes.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// Beyond these a file is refused: no compiled function comes near them.
constexpr size_t kMaxArrays = 256;   // array literals under construction at once
constexpr size_t kMaxCaptured = 1024; // slots captured by closures at once

// What is known before an instruction: the depth above the frame base, the slots that hold an
// array literal being built, and the slots an open closure variable may write to at any call.
struct State {
    bool seen = false;
    int32_t depth = 0;
    std::vector<int32_t> arrays;   // sorted
    std::vector<int32_t> captured; // sorted

    bool isArray(int32_t slot) const { return std::binary_search(arrays.begin(), arrays.end(), slot); }
    void dropArraysFrom(int32_t slot)
    {
        arrays.erase(std::lower_bound(arrays.begin(), arrays.end(), slot), arrays.end());
    }
    void dropArray(int32_t slot)
    {
        auto it = std::lower_bound(arrays.begin(), arrays.end(), slot);
        if (it != arrays.end() && *it == slot)
            arrays.erase(it);
    }
    void markArray(int32_t slot)
    {
        if (arrays.size() >= kMaxArrays || std::binary_search(captured.begin(), captured.end(), slot))
            return; // not trusted: APPEND on it is refused
        arrays.insert(std::lower_bound(arrays.begin(), arrays.end(), slot), slot);
    }
};

class Checker {
public:
    explicit Checker(const SQFunctionProto* p)
        : p_(p), code_(p->_code), n_(static_cast<int32_t>(p->_code.size())), states_(p->_code.size())
    {
    }

    bool run()
    {
        State start;
        start.seen = true;
        start.depth = static_cast<int32_t>(p_->_nparams + (p_->_varparams ? 1 : 0));
        if (!reach(0, start))
            return false;
        while (!work_.empty()) {
            int32_t pc = work_.back();
            work_.pop_back();
            if (!step(pc))
                return false;
        }
        return true;
    }

private:
    // Merges `s` into what is known at `pc` and queues it when that changed.
    bool reach(int32_t pc, const State& s)
    {
        if (pc < 0 || pc >= n_ || s.depth < 1 || s.depth > p_->_stacksize)
            return false;
        State& at = states_[static_cast<size_t>(pc)];
        if (!at.seen) {
            at = s;
            work_.push_back(pc);
            return true;
        }
        if (at.depth != s.depth)
            return false;
        std::vector<int32_t> arrays, captured;
        std::set_intersection(at.arrays.begin(), at.arrays.end(), s.arrays.begin(), s.arrays.end(), std::back_inserter(arrays));
        std::set_union(at.captured.begin(), at.captured.end(), s.captured.begin(), s.captured.end(), std::back_inserter(captured));
        if (captured.size() > kMaxCaptured)
            return false;
        // A slot captured on one path is not trusted as an array on any.
        for (int32_t c : captured)
            arrays.erase(std::remove(arrays.begin(), arrays.end(), c), arrays.end());
        if (arrays != at.arrays || captured != at.captured) {
            at.arrays.swap(arrays);
            at.captured.swap(captured);
            work_.push_back(pc);
        }
        return true;
    }

    // Pops `n` values (false if fewer are there) and pushes `m` plain ones.
    static bool popPush(State& s, int32_t n, int32_t m)
    {
        if (n < 0 || s.depth - n < 1)
            return false;
        s.depth -= n;
        s.dropArraysFrom(s.depth);
        s.depth += m;
        return true;
    }

    bool step(int32_t pc)
    {
        State s = states_[static_cast<size_t>(pc)];
        const SqInstr& i = code_[static_cast<size_t>(pc)];
        int32_t next = pc + 1;
        switch (i.op) {
        case OP_NOP: case OP_POPTRAP:
            break;
        case OP_CLOSE:
            // Closure variables from this slot up now hold their own values.
            s.captured.erase(std::lower_bound(s.captured.begin(), s.captured.end(), i.arg), s.captured.end());
            break;
        case OP_PUSHNULL: case OP_PUSHINT: case OP_PUSHLIT: case OP_PUSHBOOL: case OP_GETOUTER:
        case OP_GETENV: case OP_GETROOT: case OP_GETBASE: case OP_NEWTABLE:
            ++s.depth;
            break;
        case OP_NEWARRAY:
            s.markArray(s.depth++);
            break;
        case OP_GETLOCAL:
            if (i.arg < 0 || i.arg >= s.depth)
                return false;
            ++s.depth;
            break;
        case OP_SETLOCAL: case OP_SETLOCALPOP:
            if (i.arg < 0 || i.arg >= s.depth - 1)
                return false;
            s.dropArray(i.arg);
            if (i.op == OP_SETLOCALPOP && !popPush(s, 1, 0))
                return false;
            break;
        case OP_INCLOCAL:
            if (i.arg < 0 || i.arg >= s.depth)
                return false;
            s.dropArray(i.arg);
            s.depth += (i.a == 1 || i.a == 2) ? 1 : 0;
            break;
        case OP_INCOUTER:
            s.depth += (i.a == 1 || i.a == 2) ? 1 : 0;
            break;
        case OP_POP:
            if (!popPush(s, i.arg, 0))
                return false;
            break;
        case OP_DUP: {
            if (i.arg < 0 || i.arg >= s.depth)
                return false;
            bool arr = s.isArray(s.depth - 1 - i.arg);
            if (arr)
                s.markArray(s.depth);
            ++s.depth;
            break;
        }
        case OP_DUP2: {
            if (s.depth < 2)
                return false;
            bool a = s.isArray(s.depth - 2), b = s.isArray(s.depth - 1);
            if (a)
                s.markArray(s.depth);
            if (b)
                s.markArray(s.depth + 1);
            s.depth += 2;
            break;
        }
        case OP_SWAP: {
            if (s.depth < 2)
                return false;
            bool a = s.isArray(s.depth - 2), b = s.isArray(s.depth - 1);
            s.dropArraysFrom(s.depth - 2);
            if (b)
                s.markArray(s.depth - 2);
            if (a)
                s.markArray(s.depth - 1);
            break;
        }
        case OP_SETOUTER: case OP_SETENV: case OP_GETK: case OP_NEG: case OP_NOT: case OP_BNOT:
        case OP_TYPEOF: case OP_CLONE: case OP_RESUME:
            if (!popPush(s, 1, 1))
                return false;
            break;
        case OP_GET: case OP_DELETE: case OP_INC: case OP_ARITH: case OP_ADD: case OP_SUB: case OP_EQ:
        case OP_CMP: case OP_INSTANCEOF: case OP_IN:
            if (!popPush(s, 2, 1))
                return false;
            break;
        case OP_SET:
            if (!popPush(s, 3, 1))
                return false;
            break;
        case OP_NEWSLOT:
            if (!popPush(s, (i.a & 2) ? 4 : 3, (i.a & 4) ? 1 : 0))
                return false;
            break;
        case OP_GETMETHOD:
            if (!popPush(s, 1, 2))
                return false;
            break;
        case OP_GETMETHODX:
            if (!popPush(s, 2, 2))
                return false;
            break;
        case OP_GETENVMETHOD:
            s.depth += 2;
            break;
        case OP_CALL: case OP_TAILCALL:
            if (i.arg < 1 || !popPush(s, i.arg + 1, 1))
                return false;
            break;
        case OP_APPEND:
            if (s.depth < 3 || !s.isArray(s.depth - 2) || !popPush(s, 1, 0))
                return false;
            break;
        case OP_CLOSURE: {
            if (i.arg < 0 || i.arg >= static_cast<int32_t>(p_->_functions.size()) || !popPush(s, i.b, 1))
                return false;
            // Each local the new closure captures may be written whenever it is called.
            const SQFunctionProto* child = p_->_functions[static_cast<size_t>(i.arg)]._unVal.pFunctionProto;
            for (const SqOuterInfo& o : child->_outers) {
                if (!o.fromLocal)
                    continue;
                int32_t slot = static_cast<int32_t>(o.index);
                auto it = std::lower_bound(s.captured.begin(), s.captured.end(), slot);
                if (it == s.captured.end() || *it != slot)
                    s.captured.insert(it, slot);
                s.dropArray(slot);
            }
            if (s.captured.size() > kMaxCaptured)
                return false;
            break;
        }
        case OP_CLASS:
            if (!popPush(s, ((i.a & 1) ? 1 : 0) + ((i.a & 2) ? 1 : 0), 1))
                return false;
            break;
        case OP_FOREACH: {
            if (i.b + 3 >= s.depth)
                return false;
            for (int32_t k = 0; k < 4; ++k)
                s.dropArray(i.b + k);
            if (!reach(pc + 1 + i.arg, s))
                return false;
            break;
        }
        case OP_JMP:
            return reach(pc + 1 + i.arg, s);
        case OP_JZ: case OP_JNZ:
            if (!popPush(s, 1, 0) || !reach(pc + 1 + i.arg, s))
                return false;
            break;
        case OP_JZKEEP: case OP_JNZKEEP:
            if (s.depth < 2 || !reach(pc + 1 + i.arg, s) || !popPush(s, 1, 0))
                return false;
            break;
        case OP_PUSHTRAP: {
            // The handler starts at this depth with the error pushed; what the protected code
            // did to the slots below is not tracked, so no array literal is trusted there.
            State h = s;
            h.arrays.clear();
            ++h.depth;
            if (!reach(pc + 1 + i.arg, h))
                return false;
            break;
        }
        case OP_THROW:
            return popPush(s, 1, 0);
        case OP_RETURN:
            return true;
        case OP_YIELD:
            // The value goes out; on resumption the value sent in takes its place.
            if (i.a != 0 && !popPush(s, 1, 0))
                return false;
            ++s.depth;
            break;
        default:
            return false;
        }
        return reach(next, s);
    }

    const SQFunctionProto* p_;
    const std::vector<SqInstr>& code_;
    int32_t n_;
    std::vector<State> states_;
    std::vector<int32_t> work_;
};

} // namespace

bool sqCheckStackUse(const SQFunctionProto* p)
{
    if (p->_code.empty() || p->_stacksize < 1)
        return false;
    return Checker(p).run();
}
