// Base of every byte stream: closing and the closed test.
#pragma once

namespace QvIO {

class IStream {
public:
    virtual ~IStream() = default;
    // Closes the stream; false when there was nothing open to close.
    virtual bool close() = 0;
    // True once the stream cannot be used (never opened, failed, or used after close).
    virtual bool isClosed() = 0;
};

} // namespace QvIO
