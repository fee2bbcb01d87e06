// The Convert Text command: what a click on a "Convert Text (Zanvik)" button runs.
#pragma once

namespace zk::office {
class Host;
}

namespace zk {

// Converts the selection of the host's active document between two Ethiopic encodings.
void ConvertTextCommand(office::Host& host);

}  // namespace zk
