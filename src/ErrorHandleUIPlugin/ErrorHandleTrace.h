#pragma once

// Debug trace lines of the error-handling service, in the formats its log
// readers expect. The lines go through Qt's debug channel without a source
// location; the file field is the service's source path as the product's
// build records it.
namespace ErrorHandleTrace {

// "<time>: <file>: <function>: enter" / "...: exit"
void enter(const char* function);
void exit(const char* function);
// "<file>: <function>: enter"
void enterShort(const char* function);
// "<time>: <file>: <function>: <what>", standing in for the exit line.
void exitWith(const char* function, const char* what);
// "<build time>: <file> : <function>, NULL Input Parameter"
void nullInput(const char* function);

} // namespace ErrorHandleTrace
