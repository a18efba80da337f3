// The parse tree of a statement: ParseNode, one node with its type, value
// and children, and NodeArray, the list of children a node owns. Leaves point
// at symbol records (program_variable.h), which they do not own.
#pragma once

#include <vector>

struct ProgramVariable;
class ParseNode;

// Node types that are not an operator character, a grammar token or a
// function identifier.
enum ParseNodeType : int {
    kNodeNumber = 257,
    kNodeElement = 259,
    kNodeString = 260,
    kNodeName = 261,
    kNodeNumberMember = 263,
    kNodeMatrixMember = 264,
    kNodeMatrixMember2 = 265,
    kNodeDisplay = 267,
    kNodeSizedDeclaration = 279,
    kNodeEmpty = 290,
    kNodeArgumentComma = 291,
    kNodeEqualRewritten = 296,
    kNodeNotEqualRewritten = 297,
    kNodeIsNA = 1204,
    kNodeNegate = 1550,
    kNodeNotNA = 1603,
    kNodeParameterList = 1208,
};

// The children of a node, in source order; destroying the array destroys
// the nodes.
class NodeArray {
public:
    NodeArray() { nodes_.reserve(4); }
    ~NodeArray();
    NodeArray(const NodeArray&) = delete;
    NodeArray& operator=(const NodeArray&) = delete;

    int Count() const { return static_cast<int>(nodes_.size()); }
    // The child at a 0-based index; beyond the count error 214 with the
    // subject "Argument " and the 1-based position, and null.
    ParseNode* At(int index) const;
    ParseNode* operator[](int index) const { return nodes_[index]; }
    // False with error 4 when the list cannot grow.
    bool Append(ParseNode* node);
    // Takes the child out of the list without destroying it.
    ParseNode* Remove(int index);
    void Reverse();

private:
    std::vector<ParseNode*> nodes_;
};

class ParseNode {
public:
    // An interior node of up to five children; null children are skipped.
    // While an error is pending the children are destroyed instead and the
    // node keeps none.
    ParseNode(int type, ParseNode* c1 = nullptr, ParseNode* c2 = nullptr, ParseNode* c3 = nullptr,
              ParseNode* c4 = nullptr, ParseNode* c5 = nullptr);
    // A member node: subCode = type, token = the member's symbol.
    ParseNode(int type, ProgramVariable* member, ParseNode* c1, ParseNode* c2, ParseNode* c3);
    // A leaf for a symbol: subCode = declaredType, or type when that is 0.
    ParseNode(int type, ProgramVariable* symbol, int extra, int declaredType);
    // A number leaf (subCode 1414).
    ParseNode(int type, double value);
    ~ParseNode();
    ParseNode(const ParseNode&) = delete;
    ParseNode& operator=(const ParseNode&) = delete;

    // Appends a child, creating the list on first use; nothing while an
    // error is pending (the child is then destroyed).
    void AddChild(ParseNode* child);
    // Takes an argument list of the grammar (one expression, or a
    // left-leaning chain of comma nodes) and makes its expressions the
    // children, in source order. With an error pending the list is
    // destroyed instead.
    void AttachArguments(ParseNode* list);

    int ChildCount() const { return children ? children->Count() : 0; }
    ParseNode* Child(int index) const { return children && index < children->Count() ? (*children)[index] : nullptr; }

    double number = 0;
    NodeArray* children = nullptr;
    ProgramVariable* token = nullptr;
    int type = 0;
    int subCode = 0;
    int extra = 0;
};
