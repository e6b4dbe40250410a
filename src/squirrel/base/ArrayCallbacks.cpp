// The array calls that run a script callback for each element: `sort`, `map`, `apply`,
// `reduce` and `filter`. A callback may change or empty the very array it is called for, so
// every element is read afresh and bounds-checked after each call, and `sort` works on a
// snapshot it holds references to.
#include "BaseUtil.h"
#include "CoreExtras.h"

#include <algorithm>
#include <vector>

using namespace QvSqBase;

namespace {

// Elements visited: the length at the start, cut short if a callback shrinks the array.
bool inRange(HSQUIRRELVM v, SQInteger i, SQInteger n)
{
    return i < n && i < sq_getsize(v, 1);
}

bool pushElement(HSQUIRRELVM v, SQInteger i)
{
    sq_pushinteger(v, i);
    return SQ_SUCCEEDED(sq_rawget(v, 1));
}

// The API reference leaves open which of the two top values sq_cmp takes as the first: the
// packaged machine compares the top one with the one below it. Asked once, with 1 and 2.
bool cmpTakesTopFirst(HSQUIRRELVM v)
{
    static const bool topFirst = [v] {
        sq_pushinteger(v, 1);
        sq_pushinteger(v, 2);
        SQInteger r = sq_cmp(v);
        sq_pop(v, 2);
        return r > 0;
    }();
    return topFirst;
}

// The sort's snapshot: references held until the sort returns, whatever the comparator does.
class Snapshot {
public:
    explicit Snapshot(HSQUIRRELVM v) : v_(v) {}
    ~Snapshot()
    {
        for (HSQOBJECT& o : items_)
            sq_release(v_, &o);
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    void add(SQInteger idx)
    {
        HSQOBJECT o;
        sq_resetobject(&o);
        sq_getstackobj(v_, idx, &o);
        sq_addref(v_, &o);
        items_.push_back(o);
    }
    std::vector<HSQOBJECT>& items() { return items_; }

private:
    HSQUIRRELVM v_;
    std::vector<HSQOBJECT> items_;
};

class Sorter {
public:
    Sorter(HSQUIRRELVM v, std::vector<HSQOBJECT>& items, bool custom)
        : v_(v), items_(items), custom_(custom), size_(sq_getsize(v, 1))
    {
        // The comparator's `this`, held on the stack for the whole sort.
        sq_pushroottable(v_);
        sq_resetobject(&root_);
        sq_getstackobj(v_, -1, &root_);
    }

    // Heap sort with the packaged machine's child numbering (children of i at 2i and 2i+1), so
    // that elements which compare equal end in the same order as there.
    bool run()
    {
        SQInteger n = static_cast<SQInteger>(items_.size());
        for (SQInteger i = n / 2; i >= 0; --i)
            if (!sift(i, n - 1))
                return false;
        for (SQInteger i = n - 1; i >= 1; --i) {
            std::swap(items_[0], items_[static_cast<size_t>(i)]);
            if (!sift(0, i - 1))
                return false;
        }
        return true;
    }

private:
    bool siftDown(SQInteger root, SQInteger bottom)
    {
        while (root * 2 <= bottom) {
            SQInteger child = root * 2;
            SQInteger r = 0;
            if (child != bottom) {
                if (!compare(child, child + 1, r))
                    return false;
                if (r <= 0)
                    ++child;
            }
            if (!compare(root, child, r))
                return false;
            if (r >= 0)
                return true;
            if (root == child) {
                // A comparator that finds an element smaller than itself would loop for ever.
                sq_throwerror(v_, _SC("inconsistent compare function"));
                return false;
            }
            std::swap(items_[static_cast<size_t>(root)], items_[static_cast<size_t>(child)]);
            root = child;
        }
        return true;
    }

    bool sift(SQInteger root, SQInteger bottom) { return custom_ ? siftDownFewer(root, bottom) : siftDown(root, bottom); }

    // The sift for a compare function, where every comparison runs script code: it follows the
    // path of larger children down first (one comparison per level), then climbs back to where
    // the root's element belongs, which is mostly near the leaves. About half the calls of the
    // plain sift, and for a consistent compare function the very same order, equal elements
    // included, since the plain sift stops at the first element on that path not above its own.
    bool siftDownFewer(SQInteger root, SQInteger bottom)
    {
        SQInteger r = 0;
        if (root == 0) {
            // Position 0's children are itself and 1. Its element is compared with itself where
            // the plain sift does so, which is what finds an inconsistent compare function.
            if (bottom >= 1 && !compare(0, 1, r))
                return false;
            if (bottom == 0 || r > 0) {
                if (!compare(0, 0, r))
                    return false;
                if (r >= 0)
                    return true;
                sq_throwerror(v_, _SC("inconsistent compare function"));
                return false;
            }
            if (r == 0)
                return true;
            std::swap(items_[0], items_[1]);
            root = 1;
        }
        SQInteger j = root;
        while (j * 2 <= bottom) {
            SQInteger child = j * 2;
            if (child != bottom) {
                if (!compare(child, child + 1, r))
                    return false;
                if (r <= 0)
                    ++child;
            }
            j = child;
        }
        for (; j > root; j /= 2) {
            if (!compare(root, j, r))
                return false;
            if (r < 0)
                break;
        }
        // The root's element goes to j; those on the path above j move up one level.
        HSQOBJECT carry = items_[static_cast<size_t>(j)];
        items_[static_cast<size_t>(j)] = items_[static_cast<size_t>(root)];
        while (j > root) {
            j /= 2;
            std::swap(carry, items_[static_cast<size_t>(j)]);
        }
        return true;
    }

    bool compare(SQInteger a, SQInteger b, SQInteger& result)
    {
        const HSQOBJECT& oa = items_[static_cast<size_t>(a)];
        const HSQOBJECT& ob = items_[static_cast<size_t>(b)];
        if (!custom_ && numeric(oa) && numeric(ob)) {
            // Numbers compare without a trip through the API: the common case of a plain sort.
            if (oa._type == OT_INTEGER && ob._type == OT_INTEGER) {
                SQInteger x = oa._unVal.nInteger, y = ob._unVal.nInteger;
                result = x < y ? -1 : (x > y ? 1 : 0);
            } else if (oa._type == ob._type && oa._unVal.raw == ob._unVal.raw) {
                result = 0; // the same float, NaN included
            } else {
                // As the packaged machine: anything neither equal nor less (NaN) is greater.
                SQFloat x = asFloat(oa), y = asFloat(ob);
                result = x == y ? 0 : (x < y ? -1 : 1);
            }
            return true;
        }
        if (!custom_ && sqCompareWith)
            return SQ_SUCCEEDED(sqCompareWith(v_, &oa, &ob, &result));
        if (!custom_) {
            sq_reseterror(v_);
            bool topFirst = cmpTakesTopFirst(v_);
            sq_pushobject(v_, topFirst ? ob : oa);
            sq_pushobject(v_, topFirst ? oa : ob);
            result = sq_cmp(v_);
            sq_pop(v_, 2);
            sq_getlasterror(v_);
            bool failed = sq_gettype(v_, -1) != OT_NULL;
            if (failed)
                sq_throwobject(v_);
            else
                sq_poptop(v_);
            return !failed;
        }
        HSQOBJECT ret;
        if (sqCallForResult) {
            const HSQOBJECT args[3] = {root_, oa, ob};
            if (SQ_FAILED(sqCallForResult(v_, 2, args, 3, SQFalse, &ret)))
                return false;
        } else if (sqCallWith) {
            const HSQOBJECT args[3] = {root_, oa, ob};
            if (SQ_FAILED(sqCallWith(v_, 2, args, 3, SQFalse)))
                return false;
            sq_getstackobj(v_, -1, &ret);
            sq_poptop(v_); // numbers need no reference kept
        } else {
            sq_push(v_, 2);
            sq_pushroottable(v_);
            sq_pushobject(v_, oa);
            sq_pushobject(v_, ob);
            if (SQ_FAILED(sq_call(v_, 3, SQTrue, SQFalse)))
                return false;
            sq_getstackobj(v_, -1, &ret);
            sq_pop(v_, 2);
        }
        if (ret._type == OT_INTEGER) {
            result = ret._unVal.nInteger;
        } else if (ret._type == OT_FLOAT) {
            result = floatToInt(ret._unVal.fFloat);
        } else {
            sq_throwerror(v_, _SC("numeric value expected as return value of the compare function"));
            return false;
        }
        if (sq_getsize(v_, 1) != size_) {
            sq_throwerror(v_, _SC("the array was changed by the compare function"));
            return false;
        }
        return true;
    }

    static bool numeric(const HSQOBJECT& o) { return o._type == OT_INTEGER || o._type == OT_FLOAT; }
    static SQFloat asFloat(const HSQOBJECT& o)
    {
        return o._type == OT_INTEGER ? static_cast<SQFloat>(o._unVal.nInteger) : o._unVal.fFloat;
    }

    HSQUIRRELVM v_;
    std::vector<HSQOBJECT>& items_;
    bool custom_;
    SQInteger size_;
    HSQOBJECT root_;
};

} // namespace

namespace QvSqBase {

static bool lastErrorIsString(HSQUIRRELVM v)
{
    sq_getlasterror(v);
    bool isString = sq_gettype(v, -1) == OT_STRING;
    sq_poptop(v);
    return isString;
}

SQInteger arraySort(HSQUIRRELVM v)
{
    SQInteger n = sq_getsize(v, 1);
    if (n < 2)
        return 0;
    Snapshot snap(v);
    for (SQInteger i = 0; i < n; ++i) {
        if (!pushElement(v, i))
            return SQ_ERROR;
        snap.add(-1);
        sq_poptop(v);
    }
    bool custom = sq_gettop(v) >= 2 && sq_gettype(v, 2) != OT_NULL;
    if (!Sorter(v, snap.items(), custom).run()) {
        // A compare function that throws anything but a string fails the sort with this
        // message, as in the packaged machine.
        if (custom && !lastErrorIsString(v))
            return sq_throwerror(v, _SC("compare func failed"));
        return SQ_ERROR;
    }
    for (SQInteger i = 0; i < n && i < sq_getsize(v, 1); ++i) {
        sq_pushinteger(v, i);
        sq_pushobject(v, snap.items()[static_cast<size_t>(i)]);
        sq_rawset(v, 1);
    }
    return 0;
}

SQInteger arrayMap(HSQUIRRELVM v)
{
    SQInteger n = sq_getsize(v, 1);
    sq_newarray(v, 0); // 3: the result
    for (SQInteger i = 0; inRange(v, i, n); ++i) {
        sq_push(v, 2);
        sq_push(v, 1);
        if (!pushElement(v, i) || SQ_FAILED(sq_call(v, 2, SQTrue, SQFalse)))
            return SQ_ERROR;
        sq_arrayappend(v, 3);
        sq_poptop(v);
    }
    sq_push(v, 3);
    return 1;
}

SQInteger arrayApply(HSQUIRRELVM v)
{
    SQInteger n = sq_getsize(v, 1);
    for (SQInteger i = 0; inRange(v, i, n); ++i) {
        sq_push(v, 2);
        sq_push(v, 1);
        if (!pushElement(v, i) || SQ_FAILED(sq_call(v, 2, SQTrue, SQFalse)))
            return SQ_ERROR;
        if (i < sq_getsize(v, 1)) {
            sq_pushinteger(v, i);
            sq_push(v, -2);
            sq_rawset(v, 1);
        }
        sq_pop(v, 2);
    }
    return 0;
}

SQInteger arrayReduce(HSQUIRRELVM v)
{
    SQInteger n = sq_getsize(v, 1);
    if (n <= 0 || !pushElement(v, 0)) // 3: the running value
        return 0;
    for (SQInteger i = 1; inRange(v, i, n); ++i) {
        sq_push(v, 2);
        sq_push(v, 1);
        sq_push(v, 3);
        if (!pushElement(v, i) || SQ_FAILED(sq_call(v, 3, SQTrue, SQFalse)))
            return SQ_ERROR;
        sq_remove(v, -2); // the callback
        sq_remove(v, -2); // the previous value
    }
    return 1;
}

SQInteger arrayFilter(HSQUIRRELVM v)
{
    SQInteger n = sq_getsize(v, 1);
    sq_newarray(v, 0); // 3: the result
    for (SQInteger i = 0; inRange(v, i, n); ++i) {
        if (!pushElement(v, i)) // 4: the element
            return SQ_ERROR;
        sq_push(v, 2);
        sq_push(v, 1);
        sq_pushinteger(v, i);
        sq_push(v, 4);
        if (SQ_FAILED(sq_call(v, 3, SQTrue, SQFalse)))
            return SQ_ERROR;
        SQBool keep = SQFalse;
        sq_tobool(v, -1, &keep);
        sq_pop(v, 2);
        if (keep)
            sq_arrayappend(v, 3);
        else
            sq_poptop(v);
    }
    sq_push(v, 3);
    return 1;
}

} // namespace QvSqBase
