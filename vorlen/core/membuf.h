#pragma once

// An input stream buffer over a block of memory that it does not own. The reader parses from
// its get area directly (current(), setCurrent()), so reading costs no virtual call per
// character.

#include <cstddef>
#include <streambuf>

namespace vorlen {

class membuf : public std::streambuf {
public:
    membuf(const char* begin, const char* end);
    membuf(const char* data, std::size_t size) : membuf(data, data + size) {}

    const char* begin() const { return eback(); }
    const char* current() const { return gptr(); }
    const char* end() const { return egptr(); }
    bool atEnd() const { return gptr() == egptr(); }
    // Moves the read position; p must lie between begin() and end().
    void setCurrent(const char* p) { setg(eback(), const_cast<char*>(p), egptr()); }

protected:
    pos_type seekoff(off_type offset, std::ios_base::seekdir dir,
                     std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
};

} // namespace vorlen
