/*
 * Builds the message shown after a failed parse when a word is unknown, adding "Did you mean" when
 * ClosestName finds a near known name. With no command given, the first leftover word not starting
 * with "-" is taken as a mistyped command. Otherwise each given command's leftover words are
 * scanned, up to "--", for the first one that looks like an option.
 */
#include "cli/unknown_arguments.h"

#include <vector>

#include "cli/close_name.h"

namespace orvanta::cli {

namespace {

// Lists every spelling of every option of this command, long names with "--" and short ones with
// "-", as the names a typo is compared to.
std::vector<std::string> optionNames(const CLI::App& command) {
    std::vector<std::string> names;
    for (const CLI::Option* option : command.get_options()) {
        for (const std::string& name : option->get_lnames()) {
            names.push_back("--" + name);
        }
        for (const std::string& name : option->get_snames()) {
            names.push_back("-" + name);
        }
    }
    return names;
}

std::string message(const std::string& what, const std::string& typed,
                    const std::vector<std::string>& known) {
    std::string text = "orvanta-cli: unknown " + what + " " + typed + "\n";
    if (const std::optional<std::string> meant = ClosestName(typed, known)) {
        text += "Did you mean " + *meant + "?\n";
    }
    return text + "Run with --help for more information.\n";
}

}  // namespace

std::optional<std::string> UnknownArgumentMessage(const CLI::App& app) {
    const std::vector<CLI::App*> given = app.get_subcommands();
    if (given.empty()) {
        // The first word that is no option stands where a command belongs.
        for (const std::string& word : app.remaining()) {
            if (!word.starts_with("-")) {
                std::vector<std::string> commands;
                // A filter that accepts every command lists all commands the app knows, not only
                // the ones given on this run.
                for (const CLI::App* command :
                     app.get_subcommands([](const CLI::App*) { return true; })) {
                    commands.push_back(command->get_name());
                }
                return message("command", word, commands);
            }
        }
        return std::nullopt;
    }
    for (const CLI::App* command : given) {
        for (const std::string& word : command->remaining()) {
            if (word == "--") {
                break;  // what follows it is no option, whatever it looks like
            }
            if (word.starts_with("-") && word.size() > 1) {
                // "--delay-vidoe=3" names the option before its "=".
                return message("option", word.substr(0, word.find('=')), optionNames(*command));
            }
        }
    }
    return std::nullopt;
}

}  // namespace orvanta::cli
