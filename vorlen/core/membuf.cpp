/*
 * Lets a stream read and seek over the caller's bytes without copying them, so those bytes must
 * outlive the buffer.
 */
#include "vorlen/core/membuf.h"

namespace vorlen {

membuf::membuf(const char* begin, const char* end) {
    // setg takes char*, hence the casts; nothing here writes through them.
    char* first = const_cast<char*>(begin);
    setg(first, first, const_cast<char*>(end));
}

membuf::pos_type membuf::seekoff(off_type offset, std::ios_base::seekdir dir,
                                 std::ios_base::openmode which) {
    if (!(which & std::ios_base::in))
        return pos_type(off_type(-1));
    off_type base = 0;
    if (dir == std::ios_base::cur)
        base = gptr() - eback();
    else if (dir == std::ios_base::end)
        base = egptr() - eback();
    const off_type target = base + offset;
    // The end itself is a valid target. With 10 bytes, -3 from the end gives 7.
    if (target < 0 || target > egptr() - eback())
        return pos_type(off_type(-1));
    setg(eback(), eback() + target, egptr());
    return pos_type(target);
}

membuf::pos_type membuf::seekpos(pos_type position, std::ios_base::openmode which) {
    return seekoff(off_type(position), std::ios_base::beg, which);
}

} // namespace vorlen
