# Expected values of the frame hash and the digest, worked independently of the C++ code.
M = 2**64
P = 0x100000001b3

def rotl(x, r):
    return ((x << r) | (x >> (64 - r))) % M

def frame_hash(b):
    h = len(b) ^ 0x9e3779b97f4a7c15
    whole = len(b) // 8 * 8
    for i in range(0, whole, 8):
        w = int.from_bytes(b[i:i + 8], 'little')
        h = rotl(((h ^ w) * P) % M, 23)
    for x in b[whole:]:
        h = ((h ^ x) * P) % M
    return h

def digest(hashes):
    d = 0xcbf29ce484222325
    for h in hashes:
        d = ((d ^ h) * P) % M
    return d

cases = {
    'empty': b'',
    'bytes_0_to_10': bytes(range(11)),
    'red_2x1': bytes([255, 0, 0, 255, 255, 0, 0, 255]),
}
for name, b in cases.items():
    print(f'{name}: 0x{frame_hash(b):016x}')
red = frame_hash(cases['red_2x1'])
print(f'digest of red_2x1 twice: {digest([red, red]):016x}')
