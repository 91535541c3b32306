#!/usr/bin/env python3
"""Writes the unity batches of one target: files that include up to N sources each, by their path below the
root folder (so the batch text is the same in every checkout).

Two sources whose file-local names (anonymous namespaces, file-scope statics) meet would not compile in one
batch, and a source calling a function of the name another one keeps to itself could call the wrong one: such
sources go into different batches. Sources that define macros are compiled on their own: a
macro would leak into the sources after it.

Usage: unity_batches.py ROOT OUT_DIR TARGET BATCH_SIZE LIST_FILE
Prints one line per file the target compiles: the batch files, then the sources compiled on their own.
"""
import os
import re
import sys

COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)
STRING = re.compile(r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'')
TYPE_NAME = re.compile(r'\b(?:struct|class|enum(?:\s+class)?|union)\s+(\w+)')
ALIAS = re.compile(r'\busing\s+(\w+)\s*=')
IDENT = re.compile(r'[A-Za-z_]\w*')
KEYWORDS = {'const', 'constexpr', 'static', 'inline', 'operator', 'template', 'typename', 'int', 'bool',
            'void', 'char', 'float', 'double', 'auto', 'unsigned', 'long', 'short', 'std', 'extern', 'enum',
            'struct', 'class', 'union'}


def strip(text):
    """The text without comments, string contents and raw strings."""
    text = re.sub(r'R"(\w*)\((?:.|\n)*?\)\1"', '""', text)
    text = COMMENT.sub(' ', text)
    return STRING.sub('""', text)


def top_level(body):
    """`body` with the contents of every brace pair removed: only its own declarations remain."""
    out = []
    depth = 0
    for ch in body:
        if ch == '{':
            if depth == 0:
                out.append('{')
            depth += 1
        elif ch == '}':
            depth -= 1
            if depth == 0:
                out.append('};')
        elif depth == 0:
            out.append(ch)
    return ''.join(out)


def declared_names(decls):
    """The names that the top-level declarations of `decls` introduce."""
    names = set()
    for chunk in re.split(r'[;}]', decls):
        chunk = chunk.strip()
        if not chunk or chunk.startswith('#'):
            continue
        kinds = TYPE_NAME.findall(chunk)
        if kinds and '(' not in chunk.split('{')[0]:
            names.update(kinds[:1])
            continue
        alias = ALIAS.search(chunk)
        if alias:
            names.add(alias.group(1))
            continue
        head = re.split(r'[(=\[{]', chunk, 1)[0]
        idents = [i for i in IDENT.findall(head) if i not in KEYWORDS]
        if idents:
            names.add(idents[-1])
    return names


CALL = re.compile(r'\b([A-Za-z_]\w*)\s*\(')


def file_local_names(text):
    """Names declared in anonymous namespaces, as file-scope statics or as file-scope constants."""
    names = set()
    for m in re.finditer(r'\bnamespace\s*\{', text):
        start = m.end()
        depth = 1
        i = start
        while i < len(text) and depth:
            if text[i] == '{':
                depth += 1
            elif text[i] == '}':
                depth -= 1
            i += 1
        body = text[start:i - 1]
        names |= declared_names(top_level(body))
        # The enumerators of plain enums are names of the namespace too.
        for enum in re.finditer(r'\benum\s+(?!class\b|struct\b)(?:\w+\s*)?(?::[^{;]*)?\{([^}]*)\}', body):
            names.update(IDENT.findall(re.sub(r'=[^,]*', '', enum.group(1))))
    # File-scope statics, and constants (internal by default).
    for line in top_level(text).split(';'):
        line = line.strip()
        if line.startswith(('static ', 'const ', 'constexpr ')):
            names |= declared_names(line)
    return names


def main():
    root, out_dir, target, size, list_file = sys.argv[1:6]
    size = max(1, int(size))
    with open(list_file) as f:
        sources = sorted(line.strip() for line in f if line.strip())
    batches = []  # [sources, their file-local names, the names they call]
    alone = []
    for src in sources:
        try:
            with open(src, encoding='utf-8', errors='replace') as f:
                text = f.read()
        except OSError:
            alone.append(src)
            continue
        if re.search(r'^\s*#\s*define\b', text, re.M):
            alone.append(src)
            continue
        text = strip(text)
        names = file_local_names(text)
        calls = set(CALL.findall(text))
        for batch in batches:
            if len(batch[0]) < size and not (batch[1] & names) and not (batch[1] & calls) \
                    and not (batch[2] & names):
                batch[0].append(src)
                batch[1] |= names
                batch[2] |= calls
                break
        else:
            batches.append([[src], set(names), set(calls)])
    os.makedirs(out_dir, exist_ok=True)
    written = []
    for index, (members, _, _) in enumerate(batches):
        path = os.path.join(out_dir, '%s_%d.cpp' % (target, index))
        content = ''.join('#include "%s"\n' % os.path.relpath(m, root) for m in members)
        old = None
        if os.path.exists(path):
            with open(path) as f:
                old = f.read()
        if old != content:
            with open(path, 'w') as f:
                f.write(content)
        written.append(path)
    # Batches of an earlier configuration that no longer exist.
    prefix = target + '_'
    for name in os.listdir(out_dir):
        path = os.path.join(out_dir, name)
        if name.startswith(prefix) and name[len(prefix):-4].isdigit() and path not in written:
            os.remove(path)
    for path in written + alone:
        print(path)


if __name__ == '__main__':
    main()
