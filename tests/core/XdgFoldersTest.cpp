/*
 * Runs a table of values for an XDG variable and for HOME through xdgFolder, first as arguments
 * and then through the environment, and expects the same folder both ways.
 */
#include "support/EnvironmentOverride.h"

#include <lumivex/core/XdgFolders.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lx::test {
namespace {

TEST(XdgFoldersTest, AVariableCountsOnlyWhenSetNonEmptyAndAbsoluteElseTheFolderUnderHome) {
    struct Case {
        XdgFolder kind;
        const char* value; // null: unset
        const char* home;
        // Empty when neither the variable nor HOME holds an absolute path.
        std::string folder;
    };
    // A slash at the end does not reach the result: "/xdg/data/" gives "/xdg/data", and a home of
    // "/" gives "/.local/share" with one slash in front.
    const std::vector<Case> cases = {
        {XdgFolder::STATE, "/xdg/state", "/home/p", "/xdg/state"},
        {XdgFolder::DATA, "/xdg/data/", "/home/p", "/xdg/data"},
        {XdgFolder::CONFIG, "/xdg/config", nullptr, "/xdg/config"},
        {XdgFolder::STATE, nullptr, "/home/p", "/home/p/.local/state"},
        {XdgFolder::DATA, "", "/home/p", "/home/p/.local/share"},
        {XdgFolder::CONFIG, "relative/config", "/home/p/", "/home/p/.config"},
        {XdgFolder::DATA, "./data", "/", "/.local/share"},
        {XdgFolder::STATE, "", "relative/home", ""},
        {XdgFolder::CONFIG, nullptr, "", ""},
        {XdgFolder::DATA, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        // A null pointer cannot be added to a std::string, so unset values are spelled out.
        SCOPED_TRACE(std::string(xdgVariable(c.kind)) + "=" + (c.value != nullptr ? c.value : "(unset)") +
                     " HOME=" + (c.home != nullptr ? c.home : "(unset)"));
        EXPECT_EQ(xdgFolder(c.kind, c.value, c.home), c.folder);
        // The environment's own values give the same.
        const EnvironmentOverride variable(xdgVariable(c.kind), c.value);
        const EnvironmentOverride home("HOME", c.home);
        EXPECT_EQ(xdgFolder(c.kind), c.folder);
    }
}

} // namespace
} // namespace lx::test
