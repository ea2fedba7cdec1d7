// How a result of the page's API differs from korvex-convert's run of the
// same file: its exit status, its standard output byte for byte, its lines
// on standard error. Shared by the API tables under Node.
"use strict";

// web: {ok, output, messages}; cli: {ok, output (a Buffer), messages, status}.
function differences(web, cli) {
  const faults = [];
  if (web.ok !== cli.ok) faults.push(`ok ${web.ok}, command line exit status ${cli.status}`);
  if (!Buffer.from(web.output).equals(cli.output))
    faults.push(`output differs (${web.output.length} bytes, command line ${cli.output.length})`);
  if (JSON.stringify(web.messages) !== JSON.stringify(cli.messages))
    faults.push(`messages ${JSON.stringify(web.messages)}, command line ${JSON.stringify(cli.messages)}`);
  return faults;
}

module.exports = { differences };
