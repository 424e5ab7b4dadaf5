/*
 * Keeps the listener list that broadcasts walk and counts the changes made to it. Register and
 * UnRegister raise the count only when the list really changed, and BroadcastEvent compares it
 * around each callback to notice a change made there.
 */
#include "shell/MessageEventMgr.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/objects/World.h"

namespace MessageEvent {

void MessageEventMgr::Init() {}

void MessageEventMgr::Register(IMessageEventListener* message, bool isHighPriority) {
    if (message == nullptr) return;
    if (std::find(_messageList.begin(), _messageList.end(), message) != _messageList.end()) return;
    if (isHighPriority) {
        // The latest high-priority listener goes first: A, then B, gives B, A.
        _messageList.insert(_messageList.begin(), message);
    } else {
        _messageList.push_back(message);
    }
    ++_changes;
}

void MessageEventMgr::UnRegister(IMessageEventListener* message) {
    auto it = std::find(_messageList.begin(), _messageList.end(), message);
    if (it == _messageList.end()) return;
    _messageList.erase(it);
    ++_changes;
}

bool MessageEventMgr::IsRegistered(const IMessageEventListener* message) const {
    return std::find(_messageList.begin(), _messageList.end(), message) != _messageList.end();
}

void MessageEventMgr::ReportChangeDuringBroadcast() {
    // If an inner broadcast reported the change that made the count 7, the outer one finds 7 here
    // and stays silent.
    if (_reportedChanges == _changes) return;
    _reportedChanges = _changes;
    if (_reportError) {
        _reportError(kChangeDuringBroadcast);
    } else if (platform::World* world = platform::World::currentOrNull()) {
        world->log().error(kChangeDuringBroadcast);
    } else {
        platform::Log().error(kChangeDuringBroadcast);
    }
}

}  // namespace MessageEvent
