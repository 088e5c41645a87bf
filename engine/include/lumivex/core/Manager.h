#pragma once

#include <string>

namespace lx {

// Base of every engine service. Each derived manager is a singleton reached
// through its own static getInstance(); constructors only set fields and all
// resources are acquired in startUp().
class Manager {
public:
    Manager() = default;
    virtual ~Manager() = default;

    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;
    Manager(Manager&&) = delete;
    Manager& operator=(Manager&&) = delete;

    // 0 on success; -1 when the manager is already started.
    virtual int startUp();
    virtual void shutDown();

    const std::string& getType() const { return type; }
    void setType(const std::string& newType) { type = newType; }
    bool isStarted() const { return started; }

protected:
    void setStarted(bool isNowStarted) { started = isNowStarted; }

private:
    std::string type = "Manager";
    bool started = false;
};

} // namespace lx
