// Every shader compiles as desktop GLSL 3.30 and as GLSL ES 3.00 (phones), checked by the
// reference compiler.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/render/Shaders.h"

// Writes each shader, with its prelude for desktop GL or GL ES, to a temporary file and runs the
// external glslangValidator on it. An exit status of 0 means that it compiled; otherwise the
// captured output goes into the failure message. A second test keeps file extensions in line with
// the fragment flag, since the validator relies on the extension.
extern char** environ;

namespace {

// Runs glslangValidator on one file; returns its exit status (-1 when it cannot be started)
// and its output in `log`.
int Validate(const std::string& file, std::string& log) {
    std::string out = file + ".log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the open above: stderr joins descriptor 1, which by then is the log file.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    char tool[] = "glslangValidator";
    std::string path = file;
    char* argv[] = {tool, path.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, tool, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(out);
    log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A validator killed by a signal has no exit status and also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(Shaders, CompileAsDesktopGlslAndGlslEs) {
    // The process id keeps test processes running side by side out of one another's files.
    auto dir = std::filesystem::temp_directory_path() / ("vardello-shaders-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // An empty list would let the loop pass without checking anything.
    ASSERT_FALSE(Shaders::All().empty());
    for (const ShaderSource* s : Shaders::All()) {
        for (bool es : {false, true}) {
            // The validator picks the stage from the extension.
            auto file = dir / (std::string(es ? "es-" : "gl-") + s->name);
            // The temporary stream closes at the end of this statement, so the source is fully on
            // disk before the validator reads it.
            std::ofstream(file) << Shaders::WithPrelude(*s, es);
            std::string log;
            int rc = Validate(file.string(), log);
            ASSERT_NE(rc, -1) << "glslangValidator could not be run (package glslang-tools)";
            EXPECT_EQ(rc, 0) << s->name << (es ? " as GLSL ES 3.00" : " as GLSL 3.30") << ":\n" << log;
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST(Shaders, StageMatchesTheFileName) {
    for (const ShaderSource* s : Shaders::All()) {
        std::string name = s->name;
        EXPECT_EQ(name.ends_with(".frag"), s->fragment) << name;
        // The comparison above would accept an unknown extension on a shader that is not a
        // fragment shader; this one does not.
        EXPECT_TRUE(name.ends_with(".frag") || name.ends_with(".vert")) << name;
    }
}
