#include "shell/MessageEventMgr.h"

#include <algorithm>

namespace MessageEvent {

void MessageEventMgr::Init() {}

void MessageEventMgr::Register(IMessageEventListener* message, bool isHighPriority) {
    if (message == nullptr) return;
    if (std::find(_messageList.begin(), _messageList.end(), message) != _messageList.end()) return;
    if (isHighPriority) {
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

}  // namespace MessageEvent
