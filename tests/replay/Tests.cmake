# The script writer is the bot's own code; the rest of the bot stays out.
target_sources(test_replay PRIVATE ${PROJECT_SOURCE_DIR}/tools/bot/KeyPlan.cpp)
target_include_directories(test_replay PRIVATE ${PROJECT_SOURCE_DIR})

# The program lists its cases from the scripts on disk, and its cases are
# listed for ctest when it is built: the names of the scripts go into a
# generated source, so adding or removing one rebuilds the program and a
# new script is a case of the next run.
file(GLOB replay_scripts CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/replays/*.txt")
list(TRANSFORM replay_scripts REPLACE ".*/" "")
string(JOIN " " replay_names ${replay_scripts})
file(CONFIGURE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/ReplayScripts.cpp"
     CONTENT "// Generated: the scripts this build lists as cases.\nextern const char* const kReplayScripts;\nconst char* const kReplayScripts = \"${replay_names}\";\n")
target_sources(test_replay PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/ReplayScripts.cpp")
