-- A small shop: company 1 / store 1, its users and data for trying the program.
SET NAMES utf8mb4;

INSERT INTO empresaalmoxarifado (id_empresa, id_almoxarifado, nm_empresa, nm_fantasia,
  sn_cadastrocompartilhado, sn_operacaocompartilhada)
VALUES (1, 1, 'LOJA DEMONSTRACAO LTDA', 'LOJA DEMO', 'N', 'N');

-- User 1 "DEMO", category "M", password "demo" (stored as its salted hash).
INSERT INTO usuario (id_usuario, nm_usuario, ds_senha, sn_ativo, ds_categoria) VALUES
  (1, 'DEMO', 'pbkdf2-sha256$120000$5a6f7276446d6f53616c743031323321$173e962d4113d18bd583cb01743077fafa05768bc76b2839f3d91fb78ba5517b', 'S', 'M');
