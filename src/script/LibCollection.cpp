// The Collection library's registration: everything it offers is script, so the native side
// only makes the table the built-in script adds to.
#include "script/LibCollection.h"

#include "script/BuiltinScripts.h"
#include "script/TableBuilder.h"

namespace Quorvantis {

bool CollectionLibrary::onLoad(HSQUIRRELVM v)
{
    Script::TableBuilder(v).storeInRoot("Collection");
    return runBuiltinScript(v, BuiltinScript::Collection);
}

std::shared_ptr<Library> createCollectionLibrary()
{
    return std::make_shared<CollectionLibrary>();
}

} // namespace Quorvantis
