// The operations behind the instructions that may go through delegates and metamethods:
// get, set, new slot, delete, arithmetic, comparison, tostring, typeof and clone.
#include "SqOpcodes.h"
#include "SqState.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>

// Gives the text that printing and concatenation use for any value. A string comes back as itself,
// and null and bools come back as fixed words. Integers and floats are written into buf. Any other
// value is shown as its type name and address, for example "(table : 0x...)".
ObjPtr sqPrintToString(SQSharedState* ss, const SQObject& o)
{
    char buf[128];
    switch (o._type) {
    case OT_STRING: return ObjPtr(o);
    case OT_NULL: return ss->str("null");
    case OT_INTEGER: {
        // The end pointer leaves one byte spare, so the terminator written through r.ptr always
        // fits, even for the longest 64-bit value.
        auto r = std::to_chars(buf, buf + sizeof buf - 1, o._unVal.nInteger);
        *r.ptr = 0;
        break;
    }
    case OT_FLOAT: sqFormatFloat(o._unVal.fFloat, buf, sizeof buf); break;
    case OT_BOOL: return ss->str(o._unVal.nInteger ? "true" : "false");
    default:
        // snprintf cuts the text to the buffer, so a long type name cannot overrun it.
        std::snprintf(buf, sizeof buf, "(%s : 0x%p)", sqTypeNameA(o._type), static_cast<void*>(o._unVal.pRefCounted));
        break;
    }
    return ss->str(buf);
}

// How an error message names a value: scalars by value, objects by type.
static std::string describe(const SQObject& o)
{
    char buf[64];
    switch (o._type) {
    case OT_INTEGER: std::snprintf(buf, sizeof buf, "%" PRId64, o._unVal.nInteger); return buf;
    // Fourteen significant digits, so 0.1 reads as "0.1" and not as its full binary expansion.
    case OT_FLOAT: std::snprintf(buf, sizeof buf, "%.14g", static_cast<double>(o._unVal.fFloat)); return buf;
    // A string is cut to its first 50 characters, as the packaged machine does.
    case OT_STRING: return sqNarrow(sqStrVal(o), std::min<SQInteger>(sqStr(o)->_len, 50));
    default: return sqTypeNameA(o._type);
    }
}

// Finds the default delegate for a type by the position of the single set bit in its raw type. A
// raw type of 1 << 3 uses _delegates[3]. It returns null when no bit from 0 to 19 matches, or when
// that entry is not a table, and callers pass the result straight to foundIn, which accepts null.
SQTable* SQVM::defaultDelegate(SQObjectType t)
{
    SQInteger raw = sqRawType(t);
    for (int b = 0; b < 20; ++b)
        if (raw == (SQInteger(1) << b))
            return _ss->_delegates[b]._type == OT_TABLE ? _ss->_delegates[b]._unVal.pTable : nullptr;
    return nullptr;
}

// Looks up a metamethod without running it. An instance uses its class's table of metamethods, and
// an instance with no class has none. A table or user data walks its delegate chain by the
// metamethod's name, starting at its first delegate, so its own slots are never searched. Every
// other type has no metamethods.
bool SQVM::getMetaMethod(const SQObject& self, SqMetaMethod mm, SQObject& closure)
{
    switch (self._type) {
    case OT_INSTANCE: {
        SQClass* c = self._unVal.pInstance->_class;
        if (!c)
            return false;
        // A null entry means the class defines no such metamethod.
        closure = c->_metamethods[mm];
        return closure._type != OT_NULL;
    }
    case OT_TABLE:
    case OT_USERDATA: {
        const SQObject& name = _ss->_metaNames[mm];
        for (SQTable* d = static_cast<SQDelegable*>(self._unVal.pRefCounted)->_delegate; d; d = d->_delegate)
            if (d->get(name, closure))
                return true;
        return false;
    }
    default:
        return false;
    }
}

// Runs a metamethod with self as the first argument. found tells the caller whether one exists, so
// it can tell "no metamethod" (found false, result false) apart from "the metamethod failed"
// (found true, result false). The callers in this file pass no extra arguments or one.
bool SQVM::callMeta(const SQObject& self, SqMetaMethod mm, const SQObject* args, SQInteger nargs, ObjPtr& out, bool& found)
{
    SQObject closure;
    found = getMetaMethod(self, mm, closure);
    if (!found)
        return false;
    // The closure is held in an ObjPtr for the whole call, as in every other metamethod call here.
    ObjPtr hold(closure);
    SQObject all[4];
    all[0] = self;
    for (SQInteger i = 0; i < nargs && i < 3; ++i)
        all[i + 1] = args[i];
    return callValue(hold, all, nargs + 1, out, false);
}

// ---- get ------------------------------------------------------------------------------------

static bool arrayIndex(const SQObject& key, SQInteger& idx)
{
    // Only numbers index arrays and strings. A float is turned into an integer by sqFloatToInt,
    // and any other key type falls through to the default delegate lookup.
    if (key._type == OT_INTEGER) {
        idx = key._unVal.nInteger;
        return true;
    }
    if (key._type == OT_FLOAT) {
        idx = sqFloatToInt(key._unVal.fFloat);
        return true;
    }
    return false;
}

bool SQVM::get(const SQObject& self, const SQObject& key, ObjPtr& out, bool raw, bool raiseMissing)
{
    // The weak reference is resolved only after a successful lookup, whichever path (own slot,
    // delegate or _get) found the value.
    if (!getSlot(self, key, out, raw, raiseMissing))
        return false;
    // A weak reference stored in a slot reads as what it refers to.
    if (out._type == OT_WEAKREF)
        out = out._unVal.pWeakRef->_obj;
    return true;
}

// The value under key in t (null: none), into out.
static bool foundIn(SQTable* t, const SQObject& key, ObjPtr& out)
{
    // t may be null, which is what defaultDelegate returns when a type has none. This is a raw
    // lookup in t alone, so t's own delegates are not searched.
    if (SQTable::Node* n = t ? t->find(key) : nullptr) {
        out = n->val;
        return true;
    }
    return false;
}

// What a _get metamethod says of key: no metamethod, or one that throws null, counts as missing.
enum class MetaGet { Missing, Found, Failed };
static MetaGet getByMetaMethod(SQVM& vm, const SQObject& self, const SQObject& key, ObjPtr& out)
{
    SQObject mm;
    if (!vm.getMetaMethod(self, MT_GET, mm))
        return MetaGet::Missing;
    ObjPtr hold(mm);
    SQObject args[2] = {self, key};
    // The result of _get lands straight in the caller's out.
    if (vm.callValue(hold, args, 2, out, false))
        return MetaGet::Found;
    // A _get that fails but leaves _lasterror null is read as "no such key", so lookup goes on as
    // if there were no metamethod. Any other error is passed up.
    return vm._lasterror._type != OT_NULL ? MetaGet::Failed : MetaGet::Missing;
}

// Looks up key in self. The search order depends on the type and stops at the first hit. raw
// limits each type to its own storage. With raiseMissing false a miss returns false silently, and
// _lasterror is cleared first so that a stale error is not taken for a failed _get.
bool SQVM::getSlot(const SQObject& self, const SQObject& key, ObjPtr& out, bool raw, bool raiseMissing)
{
    if (!raiseMissing)
        _lasterror.reset();
    switch (self._type) {
    case OT_TABLE: {
        SQTable* t = self._unVal.pTable;
        // Order for tables: own slot, each delegate in the chain, the shared table default
        // delegate, then _get.
        if (SQTable::Node* n = t->find(key)) {
            out = n->val;
            return true;
        }
        if (!raw) {
            // Delegates in order (each with the tables' default delegate behind it), then the
            // _get metamethod.
            for (SQTable* d = t->_delegate; d; d = d->_delegate)
                if (foundIn(d, key, out))
                    return true;
            if (foundIn(defaultDelegate(OT_TABLE), key, out))
                return true;
            if (MetaGet r = getByMetaMethod(*this, self, key, out); r != MetaGet::Missing)
                return r == MetaGet::Found;
        }
        break;
    }
    case OT_ARRAY: {
        SQInteger idx;
        if (arrayIndex(key, idx)) {
            SQArray* a = self._unVal.pArray;
            // An array index out of range is a miss, not an error, and negative indexes are never
            // counted from the end. Both end at the shared missing-key path.
            if (idx >= 0 && idx < a->size()) {
                out = a->_values[static_cast<size_t>(idx)];
                return true;
            }
            break;
        }
        if (!raw)
            if (foundIn(defaultDelegate(OT_ARRAY), key, out))
                return true;
        break;
    }
    case OT_STRING: {
        SQInteger idx;
        if (arrayIndex(key, idx)) {
            SQString* s = self._unVal.pString;
            // As in the packaged machine, a negative index counts from the end of a string.
            if (idx < 0)
                idx += s->_len;
            // For "abc", index -1 becomes 2 and reads 'c'. An index below -len stays negative and
            // is a miss.
            if (idx >= 0 && idx < s->_len) {
                // The character is read as unsigned, so bytes above 127 give codes from 128 to 255
                // and not negative numbers.
                out = sqInt(static_cast<std::make_unsigned_t<SQChar>>(s->_val[idx]));
                return true;
            }
            break;
        }
        if (!raw)
            if (foundIn(defaultDelegate(OT_STRING), key, out))
                return true;
        break;
    }
    case OT_INSTANCE: {
        SQObject v;
        if (self._unVal.pInstance->get(key, v)) {
            out = v;
            return true;
        }
        if (!raw) {
            // Instances try _get before their default delegate, the reverse of tables. A _get that
            // answers therefore hides default methods of the same name.
            if (MetaGet r = getByMetaMethod(*this, self, key, out); r != MetaGet::Missing)
                return r == MetaGet::Found;
            if (foundIn(defaultDelegate(OT_INSTANCE), key, out))
                return true;
        }
        break;
    }
    case OT_CLASS: {
        SQObject v;
        if (self._unVal.pClass->get(key, v)) {
            out = v;
            return true;
        }
        if (!raw)
            if (foundIn(defaultDelegate(OT_CLASS), key, out))
                return true;
        break;
    }
    case OT_USERDATA: {
        // User data has no storage of its own and no default delegate. A raw get therefore always
        // misses.
        if (!raw) {
            for (SQTable* d = self._unVal.pUserData->_delegate; d; d = d->_delegate)
                if (foundIn(d, key, out))
                    return true;
            if (MetaGet r = getByMetaMethod(*this, self, key, out); r != MetaGet::Missing)
                return r == MetaGet::Found;
        }
        break;
    }
    default:
        if (!raw) {
            SQObjectType t = self._type;
            // Native and script closures share one default delegate, and so do floats and
            // integers.
            if (t == OT_NATIVECLOSURE)
                t = OT_CLOSURE;
            if (t == OT_FLOAT)
                t = OT_INTEGER;
            if (foundIn(defaultDelegate(t), key, out))
                return true;
        }
        break;
    }
    if (raiseMissing) {
        // With raiseMissing set, every miss above ends here with, for example, "the index 'foo'
        // does not exist".
        raiseFmt("the index '%s' does not exist", describe(key).c_str());
        return false;
    }
    return false;
}

// ---- set ------------------------------------------------------------------------------------

bool SQVM::set(const SQObject& self, const SQObject& key, const SQObject& val, bool raw)
{
    // Only updates slots that already exist. A key found nowhere is an error and is never created;
    // newSlot does that.
    switch (self._type) {
    case OT_TABLE: {
        // The table's own set answers false when the key is absent, which is what moves the search
        // on to the delegates.
        if (self._unVal.pTable->set(key, val))
            return true;
        if (!raw) {
            // A slot that exists in a delegate is set there.
            for (SQTable* d = self._unVal.pTable->_delegate; d; d = d->_delegate)
                if (d->set(key, val))
                    return true;
            SQObject mm;
            if (getMetaMethod(self, MT_SET, mm)) {
                ObjPtr hold(mm), ignored;
                SQObject args[3] = {self, key, val};
                // A successful _set is the whole result. A _set that fails with a null error
                // counts as a missing key, and any other error is returned as it is.
                if (callValue(hold, args, 3, ignored, false))
                    return true;
                if (_lasterror._type != OT_NULL)
                    return false;
            }
        }
        break;
    }
    case OT_ARRAY: {
        SQInteger idx;
        if (!arrayIndex(key, idx))
            return raiseFmt("indexing %s with %s", "array", sqTypeNameA(key._type));
        SQArray* a = self._unVal.pArray;
        // Writing past the end or at a negative index does not grow the array. It gives the
        // missing-index error.
        if (idx >= 0 && idx < a->size()) {
            sqAssign(a->_values[static_cast<size_t>(idx)], val);
            return true;
        }
        break;
    }
    case OT_INSTANCE: {
        if (self._unVal.pInstance->set(key, val))
            return true;
        if (!raw) {
            SQObject mm;
            if (getMetaMethod(self, MT_SET, mm)) {
                ObjPtr hold(mm), ignored;
                SQObject args[3] = {self, key, val};
                if (callValue(hold, args, 3, ignored, false))
                    return true;
                if (_lasterror._type != OT_NULL)
                    return false;
            }
        }
        break;
    }
    case OT_CLASS: {
        // Members of a class are added with <- and rawset; = never changes one (statics are
        // read-only), as in the packaged machine.
        if (!raw)
            return raiseText(_SC("trying to set 'class'"));
        SQClass* c = self._unVal.pClass;
        SQObject h;
        // In raw mode only an existing member can be changed. A new key falls to the missing-index
        // error.
        if (c->_members->get(key, h)) {
            SQInteger e = h._unVal.nInteger;
            // The member handle holds a kind flag and an index. Fields are frozen once the class
            // is locked, while methods and statics can still be replaced.
            if (c->_locked && (e & kMemberField))
                return raiseText(_SC("trying to modify a class that has already been instantiated"));
            // Here raw is always true, so newSlot skips _newmember and updates the member
            // directly.
            return newSlot(self, key, val, false, raw);
        }
        break;
    }
    case OT_USERDATA: {
        SQObject mm;
        if (!raw && getMetaMethod(self, MT_SET, mm)) {
            ObjPtr hold(mm), ignored;
            SQObject args[3] = {self, key, val};
            if (callValue(hold, args, 3, ignored, false))
                return true;
            if (_lasterror._type != OT_NULL)
                return false;
        }
        break;
    }
    default:
        // Values with no slots, such as numbers and strings, cannot be assigned into.
        return raiseFmt("trying to set '%s'", sqTypeNameA(self._type));
    }
    // Cleared so the error raised below is the only one left, even after a _set that failed with a
    // null error.
    _lasterror.reset();
    return raiseFmt("the index '%s' does not exist", describe(key).c_str());
}

// ---- new slot and delete --------------------------------------------------------------------

static bool isFunction(const SQObject& o) { return o._type == OT_CLOSURE || o._type == OT_NATIVECLOSURE; }

bool SQVM::newSlot(const SQObject& self, const SQObject& key, const SQObject& val, bool bstatic, bool raw)
{
    // Checked before the type dispatch, so a null key is rejected for every kind of self.
    if (key._type == OT_NULL)
        return raiseText(_SC("null cannot be used as index"));
    switch (self._type) {
    case OT_TABLE: {
        SQTable* t = self._unVal.pTable;
        // _newslot is used only for a key the table does not already hold. Re-declaring an
        // existing key writes it directly, and so does raw mode.
        if (!raw && !t->find(key)) {
            SQObject mm;
            if (getMetaMethod(self, MT_NEWSLOT, mm)) {
                ObjPtr hold(mm), ignored;
                SQObject args[3] = {self, key, val};
                // When _newslot exists, its result is the whole answer and the table is left to
                // it.
                return callValue(hold, args, 3, ignored, false);
            }
        }
        t->newSlot(key, val);
        return true;
    }
    case OT_CLASS: {
        SQClass* c = self._unVal.pClass;
        // Once a class is locked, only an existing method, or a static, may be added or replaced
        // with <-. New members and fields are refused.
        if (c->_locked && !bstatic) {
            SQObject h;
            bool exists = c->_members->get(key, h);
            if (!exists || (h._unVal.nInteger & kMemberField))
                return raiseText(_SC("trying to modify a class that has already been instantiated"));
        }
        if (!raw) {
            SQObject mm = c->_metamethods[MT_NEWMEMBER];
            if (mm._type != OT_NULL) {
                ObjPtr hold(mm), ignored;
                // _newmember gets five arguments: the class, the key, the value, a null, and
                // whether the member is static.
                SQObject args[5] = {self, key, val, sqNull(), sqBool(bstatic)};
                return callValue(hold, args, 5, ignored, false);
            }
        }
        return c->newSlot(_ss, key, val, bstatic) ? true : raiseText(_SC("trying to modify a class that has already been instantiated"));
    }
    case OT_INSTANCE:
        // Instances have a fixed layout from their class, so <- is refused even for keys they
        // already have.
        return raiseText(_SC("class instances do not support the new slot operator"));
    default:
        return raiseFmt("indexing %s with %s", sqTypeNameA(self._type), sqTypeNameA(key._type));
    }
}

// Adds or replaces a class member. _members maps each key to a flag-and-index handle into either
// _methods or _defaultvalues. Functions and statics go to _methods, and other values become fields
// in _defaultvalues. Metamethod names are also routed into _metamethods.
bool SQClass::newSlot(SQSharedState* ss, const SQObject& key, const SQObject& val, bool bstatic)
{
    SQObject h;
    bool exists = _members->get(key, h);
    bool fn = isFunction(val);
    ObjPtr stored(val);
    // Only a script closure that has no class yet is bound. A closure already bound to another
    // class keeps its binding, and each new binding is counted in _uiRef.
    if (val._type == OT_CLOSURE && !val._unVal.pClosure->_base) {
        // A method remembers its class, for `base`.
        SQClosure* c = val._unVal.pClosure;
        c->_base = this;
        ++_uiRef;
    }
    if (fn && key._type == OT_STRING) {
        SQObject mmIdx;
        // _metaIndex maps the names of metamethods to their slot in _metamethods.
        if (ss->_metaIndex->get(key, mmIdx)) {
            _metamethods[mmIdx._unVal.nInteger] = val;
            // Metamethods are kept apart from the members: `in`, reads and iteration do not
            // see them (a member of the same name, made earlier, stays one).
            if (!exists)
                return true;
        }
    }
    if (exists) {
        SQInteger e = h._unVal.nInteger;
        // The handle's low bits (kMemberIndexMask) give the position in _methods or
        // _defaultvalues. The kMemberField flag tells which of the two.
        SQInteger idx = e & kMemberIndexMask;
        if (e & kMemberField) {
            if (fn && !bstatic) {
                // a field redefined as a method
                _methods.push_back({stored, ObjPtr()});
                _members->newSlot(key, sqInt(kMemberMethod | static_cast<SQInteger>(_methods.size() - 1)));
            } else
                _defaultvalues[static_cast<size_t>(idx)].val = stored;
        } else {
            // A method slot takes the new value whatever its type.
            _methods[static_cast<size_t>(idx)].val = stored;
        }
        // The handle is read again because a field may just have become a method. Only a method
        // handle can make the member the constructor.
        if (key._type == OT_STRING && key._unVal.pString == ss->_constructorName._unVal.pString) {
            SQObject nh;
            _members->get(key, nh);
            if (nh._unVal.nInteger & kMemberMethod)
                _constructoridx = nh._unVal.nInteger & kMemberIndexMask;
        }
        return true;
    }
    // Statics are stored beside methods, so reads through the class find them, and the rules for
    // locked classes treat them as methods.
    if (fn || bstatic) {
        _methods.push_back({stored, ObjPtr()});
        SQInteger idx = static_cast<SQInteger>(_methods.size() - 1);
        _members->newSlot(key, sqInt(kMemberMethod | idx));
        if (key._type == OT_STRING && key._unVal.pString == ss->_constructorName._unVal.pString)
            _constructoridx = idx;
    } else {
        _defaultvalues.push_back({stored, ObjPtr()});
        // Field indexes follow order of creation: the first field made gets kMemberField | 0, the
        // next kMemberField | 1.
        _members->newSlot(key, sqInt(kMemberField | static_cast<SQInteger>(_defaultvalues.size() - 1)));
    }
    return true;
}

bool SQVM::deleteSlot(const SQObject& self, const SQObject& key, ObjPtr& out, bool raw)
{
    switch (self._type) {
    case OT_TABLE: {
        SQTable* t = self._unVal.pTable;
        if (SQTable::Node* n = t->find(key)) {
            // The removed value is handed back in out, so the caller can use it as the result of
            // delete.
            out = n->val;
            t->remove(key);
            return true;
        }
        if (!raw) {
            SQObject mm;
            if (getMetaMethod(self, MT_DELSLOT, mm)) {
                ObjPtr hold(mm);
                SQObject args[2] = {self, key};
                // _delslot runs only when the table has no such key, and whatever it returns
                // becomes the result.
                return callValue(hold, args, 2, out, false);
            }
        }
        return raiseFmt("the index '%s' does not exist", describe(key).c_str());
    }
    case OT_INSTANCE:
    // Instances and user data can lose slots only through _delslot. With no metamethod, or in raw
    // mode, the delete is refused.
    case OT_USERDATA: {
        SQObject mm;
        if (!raw && getMetaMethod(self, MT_DELSLOT, mm)) {
            ObjPtr hold(mm);
            SQObject args[2] = {self, key};
            return callValue(hold, args, 2, out, false);
        }
        return raiseFmt("cannot delete a slot from %s", sqTypeNameA(self._type));
    }
    default:
        return raiseFmt("cannot delete a slot from %s", sqTypeNameA(self._type));
    }
}

// ---- arithmetic -----------------------------------------------------------------------------

static const char kArithChar[] = {'+', '-', '*', '/', '%', '&', '|', '^', '<', '>', '>'};

// One side of a concatenation: its text, held by `hold` or spelled out in `own`.
struct SQVM::ConcatPiece {
    const SQChar* text = nullptr;
    SQInteger len = 0;
    ObjPtr hold;
    SQChar own[64];
};

// Prepares one side of a concatenation. Strings are used in place, and integers, floats, bools and
// null are spelled into p.own. Other values go through toString, whose string p.hold keeps alive
// until the join.
bool SQVM::concatPiece(const SQObject& o, ConcatPiece& p)
{
    char buf[64];
    const char* ascii = nullptr;
    switch (o._type) {
    case OT_STRING:
        p.text = sqStrVal(o);
        p.len = sqStr(o)->_len;
        return true;
    case OT_INTEGER: {
        auto r = std::to_chars(buf, buf + sizeof buf - 1, o._unVal.nInteger);
        *r.ptr = 0;
        ascii = buf;
        break;
    }
    case OT_FLOAT:
        sqFormatFloat(o._unVal.fFloat, buf, sizeof buf);
        ascii = buf;
        break;
    case OT_BOOL: ascii = o._unVal.nInteger ? "true" : "false"; break;
    // Null uses fixed text rather than the word "null" that sqPrintToString gives.
    case OT_NULL: ascii = "(null : 0x(nil))"; break; // shown as an object would be
    default:
        if (!toString(o, p.hold))
            return false;
        p.text = sqStrVal(p.hold);
        p.len = sqStr(p.hold)->_len;
        return true;
    }
    SQInteger n = 0;
    // At most 63 characters are copied into own. Each byte is widened through unsigned char, so
    // bytes above 127 are not sign-extended into SQChar.
    for (; ascii[n] && n < 63; ++n)
        p.own[n] = static_cast<SQChar>(static_cast<unsigned char>(ascii[n]));
    p.text = p.own;
    p.len = n;
    return true;
}

// Evaluates a binary operator in stages. Two integers are handled exactly, and bitwise ops need
// two integers. Any mix of integer and float is done in floats, + with a string concatenates, and
// the left operand's metamethod comes last.
bool SQVM::arith(int op, const SQObject& a, const SQObject& b, ObjPtr& out)
{
    if (a._type == OT_INTEGER && b._type == OT_INTEGER) {
        SQInteger x = a._unVal.nInteger, y = b._unVal.nInteger;
        // Add, subtract, multiply and left shift are done unsigned, so overflow wraps: the largest
        // integer plus 1 gives the smallest.
        SQUnsignedInteger ux = static_cast<SQUnsignedInteger>(x), uy = static_cast<SQUnsignedInteger>(y);
        switch (op) {
        case AR_ADD: out = sqInt(static_cast<SQInteger>(ux + uy)); return true;
        case AR_SUB: out = sqInt(static_cast<SQInteger>(ux - uy)); return true;
        case AR_MUL: out = sqInt(static_cast<SQInteger>(ux * uy)); return true;
        case AR_DIV:
            if (y == 0)
                return raiseText(_SC("division by zero"));
            // The most negative integer divided by -1 wraps to itself instead of trapping.
            out = sqInt(y == -1 ? static_cast<SQInteger>(0ULL - ux) : x / y);
            return true;
        case AR_MOD:
            if (y == 0)
                return raiseText(_SC("modulo by zero"));
            // Any value modulo -1 is 0, and that also avoids the overflowing case of the smallest
            // integer.
            out = sqInt(y == -1 ? 0 : x % y);
            return true;
        case AR_BAND: out = sqInt(x & y); return true;
        case AR_BOR: out = sqInt(x | y); return true;
        case AR_BXOR: out = sqInt(x ^ y); return true;
        // The shift count uses only its low six bits, so 1 << 65 gives 2 and a negative count is
        // masked rather than rejected.
        case AR_SHL: out = sqInt(static_cast<SQInteger>(ux << (y & 63))); return true;
        // >> keeps the sign on signed operands; >>> (AR_USHR) shifts in zeros through the unsigned
        // value.
        case AR_SHR: out = sqInt(x >> (y & 63)); return true;
        case AR_USHR: out = sqInt(static_cast<SQInteger>(ux >> (y & 63))); return true;
        default: break;
        }
    }
    // Relies on the bitwise ops following AR_MOD in op order. A bitwise op that did not have two
    // integers is an error, with no metamethod tried.
    if (op >= AR_BAND)
        return raiseFmt("bitwise op between '%s' and '%s'", sqTypeNameA(a._type), sqTypeNameA(b._type));
    if ((a._type & SQOBJECT_NUMERIC) && (b._type & SQOBJECT_NUMERIC)) {
        // One float side makes the whole operation float: 1 + 2.5 gives 3.5. Division or modulo by
        // zero here gives inf or NaN, not an error.
        SQFloat x = a._type == OT_INTEGER ? static_cast<SQFloat>(a._unVal.nInteger) : a._unVal.fFloat;
        SQFloat y = b._type == OT_INTEGER ? static_cast<SQFloat>(b._unVal.nInteger) : b._unVal.fFloat;
        switch (op) {
        case AR_ADD: out = sqFloat(x + y); return true;
        case AR_SUB: out = sqFloat(x - y); return true;
        case AR_MUL: out = sqFloat(x * y); return true;
        case AR_DIV: out = sqFloat(x / y); return true;
        case AR_MOD: out = sqFloat(std::fmod(x, y)); return true;
        default: break;
        }
    }
    // Either side being a string is enough: "a" + 1 gives "a1" and 1 + "a" gives "1a". Both pieces
    // are built before intern joins them.
    if (op == AR_ADD && (a._type == OT_STRING || b._type == OT_STRING)) {
        // Strings and scalars are joined as they are; other values through toString (which
        // may run _tostring), before the shared scratch buffer is taken.
        ConcatPiece x, y;
        if (!concatPiece(a, x) || !concatPiece(b, y))
            return false;
        // Joined straight into the new string (no scratch copy).
        out = ObjPtr::of(OT_STRING, _ss->intern(x.text, x.len, y.text, y.len));
        return true;
    }
    static const SqMetaMethod mms[] = {MT_ADD, MT_SUB, MT_MUL, MT_DIV, MT_MODULO};
    // Only + - * / % have metamethods, indexed by op into mms, and only the left operand's is
    // tried.
    if (op <= AR_MOD) {
        bool found = false;
        SQObject arg[1] = {b};
        bool ok = callMeta(a, mms[op], arg, 1, out, found);
        if (found)
            return ok;
    }
    return raiseFmt("arith op %c on between '%s' and '%s'", kArithChar[op], sqTypeNameA(a._type), sqTypeNameA(b._type));
}

// ---- comparison -----------------------------------------------------------------------------

bool SQVM::compare(const SQObject& a, const SQObject& b, SQInteger& res)
{
    // Two integers compare exactly. A mix of integer and float compares as floats, and NaN against
    // anything gives 0, since it is neither less nor greater.
    if ((a._type & SQOBJECT_NUMERIC) && (b._type & SQOBJECT_NUMERIC)) {
        if (a._type == OT_INTEGER && b._type == OT_INTEGER) {
            res = a._unVal.nInteger < b._unVal.nInteger ? -1 : (a._unVal.nInteger > b._unVal.nInteger ? 1 : 0);
            return true;
        }
        SQFloat x = a._type == OT_INTEGER ? static_cast<SQFloat>(a._unVal.nInteger) : a._unVal.fFloat;
        SQFloat y = b._type == OT_INTEGER ? static_cast<SQFloat>(b._unVal.nInteger) : b._unVal.fFloat;
        res = x < y ? -1 : (x > y ? 1 : 0);
        return true;
    }
    // null sorts before everything else
    if (a._type == OT_NULL && b._type != OT_NULL) {
        res = -1;
        return true;
    }
    if (b._type == OT_NULL && a._type != OT_NULL) {
        res = 1;
        return true;
    }
    if (a._type == b._type) {
        switch (a._type) {
        case OT_STRING: {
            SQString* x = sqStr(a);
            SQString* y = sqStr(b);
            SQInteger n = x->_len < y->_len ? x->_len : y->_len;
            int c = std::char_traits<SQChar>::compare(x->_val, y->_val, static_cast<size_t>(n));
            // Equal shared prefixes fall back to length, so "ab" sorts before "abc".
            res = c < 0 ? -1 : (c > 0 ? 1 : (x->_len < y->_len ? -1 : (x->_len > y->_len ? 1 : 0)));
            return true;
        }
        case OT_INSTANCE:
        case OT_TABLE:
        case OT_USERDATA: {
            bool found = false;
            ObjPtr out;
            SQObject arg[1] = {b};
            // Instances, tables and user data use the left operand's _cmp when it has one. Its
            // result must be an integer and is passed on as it is, not clamped to -1, 0 or 1.
            bool ok = callMeta(a, MT_CMP, arg, 1, out, found);
            if (found) {
                if (!ok)
                    return false;
                if (out._type != OT_INTEGER)
                    return raiseText(_SC("_cmp must return an integer"));
                res = out._unVal.nInteger;
                return true;
            }
            break;
        }
        case OT_NULL: res = 0; return true;
        case OT_BOOL:
            res = a._unVal.nInteger == b._unVal.nInteger ? 0 : (a._unVal.nInteger < b._unVal.nInteger ? -1 : 1);
            return true;
        default: break;
        }
        // Same-type values with no _cmp, and other reference types, order by address. The order is
        // stable while both live but means nothing beyond that.
        uintptr_t x = reinterpret_cast<uintptr_t>(a._unVal.pRefCounted);
        uintptr_t y = reinterpret_cast<uintptr_t>(b._unVal.pRefCounted);
        res = x < y ? -1 : (x > y ? 1 : 0);
        return true;
    }
    // Values of two different types, with neither null nor both numbers, cannot be ordered.
    return raiseFmt("comparison between '%s' and '%s'", describe(a).c_str(), describe(b).c_str());
}

// ---- tostring, typeof, clone ----------------------------------------------------------------

bool SQVM::toString(const SQObject& o, ObjPtr& out)
{
    // Only types that can carry metamethods try _tostring. A _tostring that returns something
    // other than a string is ignored in favour of the default text, while one that throws fails
    // the call.
    if (o._type == OT_INSTANCE || o._type == OT_TABLE || o._type == OT_USERDATA) {
        bool found = false;
        bool ok = callMeta(o, MT_TOSTRING, nullptr, 0, out, found);
        if (found) {
            if (!ok)
                return false;
            if (out._type == OT_STRING)
                return true;
        }
    }
    out = sqPrintToString(_ss, o);
    return true;
}

bool SQVM::typeOf(const SQObject& o, ObjPtr& out)
{
    // Unlike _tostring, the result of _typeof is returned whatever its type.
    if (o._type == OT_INSTANCE || o._type == OT_TABLE || o._type == OT_USERDATA) {
        bool found = false;
        bool ok = callMeta(o, MT_TYPEOF, nullptr, 0, out, found);
        if (found)
            return ok;
    }
    out = _ss->str(sqTypeNameA(o._type));
    return true;
}

bool SQVM::clone(const SQObject& o, ObjPtr& out)
{
    switch (o._type) {
    case OT_TABLE: {
        // The copy is made first and _cloned is called on the copy, with the original as its
        // argument. out holds the copy even when _cloned fails.
        out = ObjPtr::of(OT_TABLE, o._unVal.pTable->clone());
        bool found = false;
        ObjPtr ignored;
        SQObject arg[1] = {o};
        bool ok = callMeta(out, MT_CLONED, arg, 1, ignored, found);
        return !found || ok;
    }
    case OT_ARRAY:
        // Arrays have no metamethods, so cloning one never runs script code.
        out = ObjPtr::of(OT_ARRAY, o._unVal.pArray->clone());
        return true;
    case OT_INSTANCE: {
        out = ObjPtr::of(OT_INSTANCE, o._unVal.pInstance->clone(_ss));
        bool found = false;
        ObjPtr ignored;
        SQObject arg[1] = {o};
        bool ok = callMeta(out, MT_CLONED, arg, 1, ignored, found);
        return !found || ok;
    }
    case OT_INTEGER:
    case OT_FLOAT:
    case OT_BOOL:
    case OT_STRING:
    case OT_NULL:
    case OT_CLOSURE:
    case OT_NATIVECLOSURE:
    case OT_CLASS:
    case OT_GENERATOR:
    case OT_THREAD:
    case OT_WEAKREF:
        // Values, functions, classes, generators, threads and weak references have no copy of
        // their own (the packaged machine's message).
        return raiseFmt("cloning a %s", sqTypeNameA(o._type));
    default:
        // User data clone as themselves.
        out = o;
        return true;
    }
}
