// SPDX-License-Identifier: MIT
#include "model/command_stack.h"

namespace orbelune::model {

// Runs commands and keeps them in one list, where index_ parts the steps done from those undone. A
// push drops the undone ones, then merges or appends; undo and redo only move index_ along.
void CommandStack::push(std::unique_ptr<Command> command) {
    command->redo();
    if (index_ < commands_.size()) {
        commands_.resize(index_);
        // Saved at step 5, undone to 3, then a push: the saved state can no longer be reached.
        if (clean_ && *clean_ > index_) clean_.reset();
    }
    // Merging into the saved step would change it while clean_ still matched index_.
    const bool mayMerge = index_ > 0 && !(clean_ && *clean_ == index_) && command->id() != -1 &&
                          commands_.back()->id() == command->id();
    if (!mayMerge || !commands_.back()->mergeWith(*command)) {
        commands_.push_back(std::move(command));
        ++index_;
    }
    tell();
}

void CommandStack::undo() {
    if (!canUndo()) return;
    commands_[--index_]->undo();
    tell();
}

void CommandStack::redo() {
    if (!canRedo()) return;
    commands_[index_++]->redo();
    tell();
}

std::string CommandStack::undoText() const { return canUndo() ? commands_[index_ - 1]->text() : std::string(); }

std::string CommandStack::redoText() const { return canRedo() ? commands_[index_]->text() : std::string(); }

void CommandStack::setClean() {
    clean_ = index_;
    tell();
}

void CommandStack::clear() {
    commands_.clear();
    index_ = 0;
    clean_ = 0;
    tell();
}

void CommandStack::tell() const {
    if (changed) changed();
}

}  // namespace orbelune::model
