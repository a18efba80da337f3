// Parse-tree nodes and their child lists.
#include "command/parser/parse_node.h"

#include <string>
#include <algorithm>
#include <new>

#include "command/parser/parse_allocation.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"

NodeArray::~NodeArray() {
    for (ParseNode* node : nodes_) delete node;
}

ParseNode* NodeArray::At(int index) const {
    if (index >= 0 && index < Count()) return nodes_[index];
    vstring subject("Argument ");
    subject.AppendChars(std::to_string(index + 1).c_str());
    SetErrorWithText(kErrorArgumentMissing, subject, EmptyVString());
    return nullptr;
}

bool NodeArray::Append(ParseNode* node) {
    if (ParseAllocationShouldFail()) {
        SetError(kErrorOutOfMemory);
        return false;
    }
    try {
        nodes_.push_back(node);
    } catch (const std::bad_alloc&) {
        SetError(kErrorOutOfMemory);
        return false;
    }
    return true;
}

ParseNode* NodeArray::Remove(int index) {
    ParseNode* node = nodes_[index];
    nodes_.erase(nodes_.begin() + index);
    return node;
}

void NodeArray::Reverse() { std::reverse(nodes_.begin(), nodes_.end()); }

ParseNode::ParseNode(int nodeType, ParseNode* c1, ParseNode* c2, ParseNode* c3, ParseNode* c4, ParseNode* c5)
    : type(nodeType) {
    for (ParseNode* child : {c1, c2, c3, c4, c5})
        if (child) AddChild(child);
}

ParseNode::ParseNode(int nodeType, ProgramVariable* member, ParseNode* c1, ParseNode* c2, ParseNode* c3)
    : token(member), type(nodeType), subCode(nodeType) {
    for (ParseNode* child : {c1, c2, c3})
        if (child) AddChild(child);
}

ParseNode::ParseNode(int nodeType, ProgramVariable* symbol, int extraFlag, int declaredType)
    : token(symbol), type(nodeType), subCode(declaredType ? declaredType : nodeType), extra(extraFlag) {}

ParseNode::ParseNode(int nodeType, double value) : number(value), type(nodeType), subCode(kDeclarationScalar) {}

ParseNode::~ParseNode() { delete children; }

void ParseNode::AddChild(ParseNode* child) {
    if (!child) return;
    if (ErrorPending()) {
        delete child;
        return;
    }
    if (!children) {
        children = NewParseObject<NodeArray>();
        if (!children) {
            delete child;
            return;
        }
    }
    if (!children->Append(child)) delete child;
}

void ParseNode::AttachArguments(ParseNode* list) {
    if (ErrorPending()) {
        delete list;
        return;
    }
    ParseNode* current = list;
    while (current && current->type == kNodeArgumentComma) {
        ParseNode* left = nullptr;
        if (current->ChildCount() > 1) AddChild(current->children->Remove(1));
        if (current->ChildCount() > 0) left = current->children->Remove(0);
        delete current;
        current = left;
    }
    if (current) AddChild(current);
    if (children) children->Reverse();
}
