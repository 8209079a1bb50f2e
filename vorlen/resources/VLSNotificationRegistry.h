#pragma once

// One registry of notification observers: for each message, the ordered list of the observers
// that hear it. Observers are not retained; the same observer may be listed several times, and
// a removed one leaves an empty entry so that the list keeps its length.
//
// A post takes each list it delivers to as it stands when the message is posted (the list kept
// alive and its length then): observers appended during the delivery wait for the next post,
// and observers removed or cleared during it are skipped from then on.
//
// The resource manager keeps two of them, the internal and the normal observers.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorlen {

class VLSNotificationObserver;

class VLSNotificationRegistry {
public:
    using ObserverList = std::vector<VLSNotificationObserver*>;

    // One list of a post: the list (kept alive) and its length when the message was posted.
    struct Delivery {
        std::shared_ptr<ObserverList> list;
        std::size_t length = 0;
    };

    VLSNotificationRegistry() = default;
    VLSNotificationRegistry(const VLSNotificationRegistry&) = delete;
    VLSNotificationRegistry& operator=(const VLSNotificationRegistry&) = delete;
    // Clears the registry (see clear()).
    ~VLSNotificationRegistry();

    // Appends the observer to the message's list, creating the list when needed.
    void add(VLSNotificationObserver* observer, const std::string& message);
    // Blanks every occurrence of the observer in the message's list; nothing without a list.
    void remove(VLSNotificationObserver* observer, const std::string& message);
    // The message's list: created empty when absent and create is true, else null when absent.
    ObserverList* observersFor(const std::string& message, bool create);
    // True when the message has a list, empty or not.
    bool hasMessage(const std::string& message) const { return m_lists.count(message) != 0; }
    // Blanks every entry (a delivery in progress skips them) and drops every list.
    void clear();
    // Appends every observer of every list to the same message's list of the target, in
    // order, and clears this registry.
    void moveInto(VLSNotificationRegistry& target);

    // The message's list as it stands now, for a delivery; empty when the message has none.
    Delivery take(const std::string& message) const;
    // The registry's own holder of that list, or null when the list is not one of its lists.
    std::shared_ptr<ObserverList> holderOf(const ObserverList* list) const;
    // Calls notify(message) on the non-empty entries among the delivery's first length
    // entries, in order.
    static void deliver(const Delivery& delivery, const std::string& message);
    // The same over a list that no registry holds (the caller keeps it alive), up to the
    // length it has when the delivery starts.
    static void deliver(const ObserverList& list, const std::string& message);

    // Delivers one post: to the message's internal list, then to its normal list, then to the
    // normal list of "" (whose observers hear every message; a posted "" reaches them once).
    // All three lists are taken before any observer is told.
    static void post(const VLSNotificationRegistry& internal, const VLSNotificationRegistry& normal,
                     const std::string& message);

    // "$" + the next 48-bit random value in upper-case hexadecimal + "$", drawn again until no
    // list of this registry has that name.
    std::string newTempMessage() const;

private:
    std::map<std::string, std::shared_ptr<ObserverList>> m_lists;
};

} // namespace vorlen
