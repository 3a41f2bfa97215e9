// SPDX-License-Identifier: MIT
// Undo and redo for a document, in the manner of Qt's QUndoStack but free of
// Qt, so that the command line and the tests edit through it too.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orbelune::model {

class Command {
public:
    virtual ~Command() = default;
    virtual void redo() = 0;
    virtual void undo() = 0;
    // What the step is called in "Undo Move 'Brass Set 1'".
    virtual std::string text() const = 0;
    // Commands of one kind that may become one step (typing) share an id
    // other than -1, and mergeWith takes the later one in.
    virtual int id() const { return -1; }
    virtual bool mergeWith(const Command& /*later*/) { return false; }
};

class CommandStack {
public:
    // Does the command and keeps it as the next step to undo; the steps that
    // had been undone are dropped. A command that merges into the last step
    // becomes part of it, unless that step is where the document was saved.
    void push(std::unique_ptr<Command> command);

    bool canUndo() const { return index_ > 0; }
    bool canRedo() const { return index_ < commands_.size(); }
    void undo();
    void redo();
    // Empty when there is nothing to undo or redo.
    std::string undoText() const;
    std::string redoText() const;

    // How many steps are done (0 at the start), and how many are kept.
    std::size_t index() const { return index_; }
    std::size_t count() const { return commands_.size(); }

    // The document is saved as it is now; it is clean whenever undo and redo
    // bring it back to this step.
    void setClean();
    bool isClean() const { return clean_ && *clean_ == index_; }
    // The step count at the clean state; nothing once a new step replaced
    // the steps undone back past it.
    std::optional<std::size_t> cleanIndex() const { return clean_; }
    void clear();

    // Told after every push, undo, redo, setClean and clear.
    std::function<void()> changed;

private:
    void tell() const;

    std::vector<std::unique_ptr<Command>> commands_;
    std::size_t index_ = 0;
    // No step is clean once the saved one was dropped.
    std::optional<std::size_t> clean_ = 0;
};

}  // namespace orbelune::model
