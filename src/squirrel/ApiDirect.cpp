// Direct reads for native functions (sqdirect.h) are inline in their header and read the
// machine's objects by the offsets it states; this file checks those offsets against the real
// layout, so that a change of layout stops the build here.
#include "ApiCommon.h"

#include "include/sqdirect.h"

#include <cstddef>
#include <type_traits>

// offsetof on these polymorphic types is what GCC and Clang lay out; the warning is for
// portability to other compilers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
// The stack is a standard vector whose first two pointers are the first slot and the end
// (libstdc++'s layout; ApiTest reads both through the inline readers); an array's elements are
// our own vector.
struct SqDirectLayout {
    static constexpr size_t vectorBegin = 0;
    static constexpr size_t vectorEnd = sizeof(void*);
    static constexpr size_t arrayBegin = offsetof(SQArray, _values) + offsetof(SqObjVec, _begin);
    static constexpr size_t arrayEnd = offsetof(SQArray, _values) + offsetof(SqObjVec, _end);
};

static_assert(sizeof(void*) == 8 && sizeof(SQInteger) == 8, "the direct readers' offsets are for 64-bit builds");
static_assert(offsetof(SQVM, _stack) + SqDirectLayout::vectorBegin == SQDIRECT_VM_STACK);
static_assert(offsetof(SQVM, _stack) + SqDirectLayout::vectorEnd == SQDIRECT_VM_STACKEND);
static_assert(sizeof(SqVec<SQObject>) == 3 * sizeof(void*));
static_assert(offsetof(SQVM, _top) == SQDIRECT_VM_TOP && std::is_same_v<decltype(SQVM::_top), SQInteger>);
static_assert(offsetof(SQVM, _stackbase) == SQDIRECT_VM_BASE &&
              std::is_same_v<decltype(SQVM::_stackbase), SQInteger>);
static_assert(SqDirectLayout::arrayBegin == SQDIRECT_ARRAY_BEGIN && SqDirectLayout::arrayEnd == SQDIRECT_ARRAY_END);
static_assert(offsetof(SQInstance, _class) == SQDIRECT_INSTANCE_CLASS &&
              std::is_same_v<decltype(SQInstance::_class), SQClass*>);
static_assert(offsetof(SQInstance, _userpointer) == SQDIRECT_INSTANCE_UP &&
              std::is_same_v<decltype(SQInstance::_userpointer), SQUserPointer>);
static_assert(offsetof(SQClass, _base) == SQDIRECT_CLASS_BASE && std::is_same_v<decltype(SQClass::_base), SQClass*>);
static_assert(offsetof(SQClass, _typetag) == SQDIRECT_CLASS_TAG &&
              std::is_same_v<decltype(SQClass::_typetag), SQUserPointer>);
static_assert(offsetof(SQString, _len) == SQDIRECT_STRING_LEN && std::is_same_v<decltype(SQString::_len), SQInteger>);
static_assert(offsetof(SQString, _val) == SQDIRECT_STRING_CHARS);

#pragma GCC diagnostic pop
