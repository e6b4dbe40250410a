// IO.File: a file or directory found through the file manager (the linked data block, the
// executable directory and the archives, in their priority order), with its path parts and
// the factories of the other IO classes for its path.
#pragma once

#include "io/IFile.h"
#include "script/ClassBinding.h"

#include <memory>
#include <string>

namespace Quorvantis {

class ScFile {
public:
    explicit ScFile(std::shared_ptr<QvIO::IFile> file) : m_file(std::move(file)) {}

    // File(path): the manager's file for the normalised path; empty without a file manager.
    static std::unique_ptr<ScFile> create(const std::u16string& path);

    bool exists() { return m_file->exists(); }
    bool isFile() { return m_file->isFile(); }
    bool isDirectory() { return m_file->isDirectory(); }
    bool isHidden() { return m_file->isHidden(); }
    bool isReadOnly() { return m_file->isReadOnly(); }
    std::u16string getPath() { return m_file->getPath(); }
    std::u16string getAbsolutePath();
    std::u16string getParentPath();
    std::u16string getParentName();
    std::u16string getName();
    std::u16string getNameWithoutExtension();
    std::u16string getExtension();
    int64_t getSize() { return m_file->getSize(); }
    bool remove() { return m_file->remove(); }
    bool makeFile() { return m_file->makeFile(); }
    bool makeDirectory() { return m_file->makeDirectory(); }

    // These construct the classes kept in IO, so a constructor's error reaches the caller.
    SQInteger createBlob(HSQUIRRELVM v);
    SQInteger createBinaryReader(HSQUIRRELVM v);
    SQInteger createBinaryWriter(HSQUIRRELVM v);
    SQInteger createTextReader(HSQUIRRELVM v);
    SQInteger createTextWriter(HSQUIRRELVM v);
    SQInteger getParent(HSQUIRRELVM v);
    Script::Object getChildren(HSQUIRRELVM v);

    static const Script::ClassSpec& scriptClass();

private:
    // IO.<className>(getPath(), the arguments given, then the defaults not given).
    SQInteger createForPath(HSQUIRRELVM v, const char* className, std::initializer_list<SQInteger> defaults);

    std::shared_ptr<QvIO::IFile> m_file;
};

} // namespace Quorvantis
